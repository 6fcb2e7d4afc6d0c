// The system information: monitors and the resolution check, process lists and trees from /proc (a
// fixture tree and the live one, checked against ps), and the framework's vector list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CVectorList.h"
#include "zimra/ISystemInformation.h"
#include "zimra/posix/CSystemInformation.h"

using namespace zimra;
using managertest::utf8;
using posix::CSystemInformation;
namespace fs = std::filesystem;

namespace {

class Item : public CObject {
public:
    explicit Item(int value) : value(value) {}
    int value;
};

std::vector<int> values(IList<Item>& list) {
    std::vector<int> out;
    for (P<Item> item : list)
        out.push_back(item ? item->value : -1);
    return out;
}

P<CSystemInformation> withMonitors(std::vector<CSystemInformation::SMonitor> monitors) {
    return create<CSystemInformation>([monitors] { return monitors; });
}

std::vector<uint32_t> idsOf(IList<IProcessInformationNode>& list) {
    std::vector<uint32_t> ids;
    for (int32_t i = 0; i < list.getCount(); ++i)
        ids.push_back(list.get(i)->getProcessId());
    return ids;
}

}  // namespace

TEST(CVectorList, EditsByPositionAndIdentity) {
    P<CVectorList<Item>> list = create<CVectorList<Item>>();
    P<Item> a = create<Item>(1), b = create<Item>(2), c = create<Item>(3);
    list->add(a);
    list->add(c);
    list->insert(1, b);
    list->insert(3, create<Item>(4));  // at the count: appended
    EXPECT_EQ(values(*list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list->indexOf(c.get()), 2);
    EXPECT_TRUE(list->remove(b.get()));
    EXPECT_FALSE(list->remove(b.get()));
    list->set(0, c);
    EXPECT_EQ(list->indexOf(c.get()), 0);  // the first of the two
    list->resize(5);
    EXPECT_EQ(values(*list), (std::vector<int>{3, 3, 4, -1, -1}));
    list->removeAt(3);
    list->resize(2);
    EXPECT_EQ(values(*list), (std::vector<int>{3, 3}));

    EXPECT_THROW(list->get(2), std::out_of_range);
    EXPECT_THROW(list->insert(3, a), std::out_of_range);
    EXPECT_THROW(list->removeAt(-1), std::out_of_range);
}

TEST(CVectorList, SearchesFiltersSortsAndMergesWithPredicates) {
    P<CVectorList<Item>> list = create<CVectorList<Item>>();
    for (int v : {5, 1, 4, 2, 3})
        list->add(create<Item>(v));
    auto even = [](const P<Item>& item) { return item && item->value % 2 == 0; };
    EXPECT_EQ(list->findIndex(even, 0), 2);
    EXPECT_EQ(list->findIndex(even, 3), 3);
    EXPECT_EQ(list->findIndex(even, 4), -1);
    EXPECT_EQ(list->findIndex(even, 99), -1);
    EXPECT_TRUE(list->containsIf(even));

    P<CVectorList<Item>> other = create<CVectorList<Item>>();
    other->add(create<Item>(9));
    other->addMatching(*list, even, true);
    EXPECT_EQ(values(*other), (std::vector<int>{9, 4, 2}));
    other->addMatching(*list, even, false);  // in front, reversed
    EXPECT_EQ(values(*other), (std::vector<int>{2, 4, 9, 4, 2}));
    other->addMatching(*other, even, true);  // from itself
    EXPECT_EQ(other->getCount(), 9);

    list->sort([](const P<Item>& x, const P<Item>& y) { return x->value < y->value; });
    EXPECT_EQ(values(*list), (std::vector<int>{1, 2, 3, 4, 5}));
    list->removeIf(even);
    EXPECT_EQ(values(*list), (std::vector<int>{1, 3, 5}));
    list->removeIf([](const P<Item>&) { return true; });
    EXPECT_TRUE(list->isEmpty());
    EXPECT_TRUE(list->begin() == list->end());
}

TEST(CSystemInformation, FindsMonitorsByPointAndTheirPrimary) {
    P<CSystemInformation> info = withMonitors({{-1280, 0, 1280, 1024, 24, 96}, {0, 0, 1920, 1080, 32, 144}});
    EXPECT_EQ(info->getMonitorCount(), 2);
    EXPECT_EQ(info->getPrimaryMonitor(), 1);
    EXPECT_EQ(info->getDpi(), 144);
    EXPECT_EQ(info->getMonitorAt(-1, 1023, false), 0);
    EXPECT_EQ(info->getMonitorAt(1919, 1079, false), 1);
    EXPECT_EQ(info->getMonitorAt(1920, 0, false), -1);
    EXPECT_EQ(info->getMonitorAt(1920, 0, true), 1);
    int32_t left = 0, top = 0, width = 0, height = 0;
    info->getMonitorRect(0, left, top, width, height);
    EXPECT_EQ(std::vector<int32_t>({left, top, width, height}), std::vector<int32_t>({-1280, 0, 1280, 1024}));
    EXPECT_EQ(info->getMonitorColorDepth(0), 24);
    EXPECT_THROW(info->getMonitorDpi(2), CInvalidArgError);

    // No monitor holds (0, 0): the first counts as primary.
    EXPECT_EQ(withMonitors({{100, 100, 800, 600, 32, 96}})->getPrimaryMonitor(), 0);

    // The GUI hands in the monitors its toolkit sees; they replace what was read before.
    info->setMonitorSource([] { return std::vector<CSystemInformation::SMonitor>{{0, 0, 800, 600, 16, 120}}; });
    EXPECT_EQ(info->getMonitorCount(), 1);
    EXPECT_EQ(info->getPrimaryMonitor(), 0);
    EXPECT_EQ(info->getDpi(), 120);
}

TEST(CSystemInformation, WithoutMonitorsKeepsDesignSizesAndAcceptsAnyResolution) {
    P<CSystemInformation> info = withMonitors({});
    EXPECT_EQ(info->getDpi(), 96);
    int32_t left = 1, top = 1, width = 1, height = 1;
    EXPECT_EQ(info->getWorkArea(left, top, width, height), 0);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(info->checkScreenResolution(1024, 768, String("App"), true, nullptr));
    EXPECT_TRUE(info->checkScreenResolutionAt(5, 5, 1024, 768, String("App"), true, nullptr));
}

TEST(CSystemInformation, ResolutionCheckScalesTheMinimumAndTellsTheUser) {
    P<CSystemInformation> info = withMonitors({{0, 0, 1366, 768, 32, 120}});
    std::vector<std::string> shown;
    info->setMessagePresenter([&](const String& caption, const String& text, void*) {
        shown.push_back(utf8(caption) + " | " + utf8(text));
    });
    struct Case {
        int32_t w, h;
        bool ok;
        std::string message;
    };
    const Case cases[] = {
        {1024, 768, false,
         "Screen resolution not supported | App is designed for a minimum screen resolution of 1280 x 960 at 120  DPI. "
         "Please increase the resolution to avoid graphical problems."},
        {-1, 600, true, ""},
        {-1, 700, false,
         "Screen resolution not supported | App was designed for a minimum vertical screen resolution of 875 pixels at "
         "120 DPI. Please increase the resolution to avoid graphical problems."},
        {1100, -1, false,
         "Screen resolution not supported | App was designed for a minimum horizontal screen resolution of 1375 pixels "
         "at 120 DPI. Please increase the resolution to avoid graphical problems."},
        {0, 0, true, ""},
        {1092, 0, true, ""},  // 1365 wide suffices
    };
    for (const Case& c : cases) {
        shown.clear();
        EXPECT_EQ(info->checkScreenResolution(c.w, c.h, String("App"), true, nullptr), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(shown, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.w << "x" << c.h;
    }
    shown.clear();
    EXPECT_FALSE(info->checkScreenResolution(1024, 768, String("App"), false, nullptr));
    EXPECT_TRUE(shown.empty());
}

TEST(CSystemInformation, ReadsConnectedScreensFromModeSetting) {
    const fs::path drm = kiln::test::makeTempDir("drm");
    auto put = [&](const std::string& file, const std::string& text) {
        fs::create_directories((drm / file).parent_path());
        kiln::test::writeText(drm / file, text);
    };
    put("card0-eDP-1/status", "connected\n");
    put("card0-eDP-1/modes", "1920x1080\n1280x720\n");
    put("card0-HDMI-A-1/status", "connected\n");
    put("card0-HDMI-A-1/modes", "1280x1024i\n");
    put("card0-DP-1/status", "connected\n");
    put("card0-DP-1/modes", "");  // nothing usable
    put("card0-DP-2/status", "disconnected\n");
    put("card0-DP-2/modes", "800x600\n");
    put("card1-VGA-1/status", "connected\n");
    put("card1-VGA-1/modes", "99999999999999999999x1\n");

    const auto monitors = CSystemInformation::monitorsUnder(drm.string());
    ASSERT_EQ(monitors.size(), 2u);
    EXPECT_EQ(std::vector<int32_t>({monitors[0].left, monitors[0].width, monitors[0].height}),
              std::vector<int32_t>({0, 1280, 1024}));  // HDMI-A-1 sorts before eDP-1
    EXPECT_EQ(std::vector<int32_t>({monitors[1].left, monitors[1].width, monitors[1].height}),
              std::vector<int32_t>({1280, 1920, 1080}));
    EXPECT_EQ(monitors[1].dpi, 96);
    fs::remove_all(drm);
}

TEST(CSystemInformation, BuildsProcessListsAndTreesFromAProcFolder) {
    const fs::path proc = kiln::test::makeTempDir("proc");
    auto stat = [&](const std::string& pid, const std::string& text) {
        fs::create_directories(proc / pid);
        kiln::test::writeText(proc / pid / "stat", text);
    };
    stat("1", "1 (init) S 0 1 1");
    stat("2", "2 (kthreadd) S 0 0 0");
    stat("10", "10 (sh) S 1 10 10");
    stat("11", "11 (odd) name) R 10 11");
    stat("12", "12 (worker) S 10 12");
    stat("5", "5 (orphan) S 99 5");
    stat("6", "6 (loop) S 6 6");
    stat("7", "garbage");
    stat("self", "1 (init) S 0");
    fs::create_directories(proc / "8");  // ended before its stat could be read

    P<CSystemInformation> info = create<CSystemInformation>(nullptr, proc.string());
    P<IArray> all = info->getProcesses();
    ASSERT_EQ(all->getCount(), 7);
    auto* odd = dynamic_cast<IProcessInformation*>(all->get(5));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->getProcessId(), 11u);
    EXPECT_EQ(utf8(odd->getExecutableFileName()), "odd) name");
    EXPECT_EQ(utf8(odd->getExecutablePath()), "");

    std::vector<uint32_t> topLevel;
    P<IArray> top = info->getTopLevelProcesses();
    for (int32_t i = 0; i < top->getCount(); ++i)
        topLevel.push_back(dynamic_cast<IProcessInformation*>(top->get(i))->getProcessId());
    EXPECT_EQ(topLevel, (std::vector<uint32_t>{1, 2, 5}));

    P<IList<IProcessInformationNode>> roots = info->getProcessTree();
    EXPECT_EQ(idsOf(*roots), (std::vector<uint32_t>{1, 2, 5, 6}));
    EXPECT_EQ(idsOf(*roots->get(0)->getChildren()), (std::vector<uint32_t>{10}));
    EXPECT_EQ(idsOf(*roots->get(0)->getChildren()->get(0)->getChildren()), (std::vector<uint32_t>{11, 12}));

    P<CVectorList<IProcessInformationNode>> path = create<CVectorList<IProcessInformationNode>>();
    P<IProcessInformationNode> found = info->findProcessById(12, path.get());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->getProcessId(), 12u);
    EXPECT_EQ(idsOf(*path), (std::vector<uint32_t>{10, 1}));
    EXPECT_FALSE(info->findProcessById(99, nullptr));
    P<IProcessInformationNode> byName = info->findProcess(
        [](IProcessInformation& p) { return utf8(p.getExecutableFileName()) == "orphan"; }, nullptr);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->getProcessId(), 5u);
    fs::remove_all(proc);
}

TEST(CSystemInformation, FindsThisProcessWithTheParentThatPsReports) {
    const uint32_t self = static_cast<uint32_t>(getpid());
    const kiln::test::ToolResult ps = kiln::test::runTool({"ps", "-o", "ppid=", "-p", std::to_string(self)});
    ASSERT_EQ(ps.exitCode, 0) << ps.err;
    char exe[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);

    P<ISystemInformation> info = get<ISystemInformation>();
    P<IProcessInformationNode> node = info->findProcessById(self, nullptr);
    ASSERT_TRUE(node);
    EXPECT_EQ(std::to_string(node->getParentProcessId()), ps.out.substr(ps.out.find_first_not_of(' '),
                                                                        ps.out.find('\n') - ps.out.find_first_not_of(' ')));
    EXPECT_EQ(utf8(node->getExecutablePath()), exe);
    EXPECT_EQ(utf8(node->getExecutableFileName()), fs::path(exe).filename().string());
}

TEST(CSystemInformation, ScalesDesignLengthsWithTheSystemDpi) {
    const int32_t dpi = get<ISystemInformation>()->getDpi();
    EXPECT_EQ(scaleToSystemDpi(16), 16 * dpi / 96);
    EXPECT_EQ(scaleToSystemDpi(-16), -16 * dpi / 96);  // truncated toward zero
}
