// The records kept for the user and for reports: recent projects, the used-feature log and the process list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "FakeApp.h"
#include "klndsk/CProcessList.h"
#include "klndsk/CRecentProjectManager.h"
#include "klndsk/CUsedFeatureLogger.h"
#include "klndsk/TextConversion.h"
#include "klndsk/WrittenStatistics.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IValueStoreManager.h"
#include "zimra/StringConversion.h"

using namespace klndsk;
namespace fs = std::filesystem;

namespace {

std::string u8(const std::u16string& text) { return WideToUtf8(text); }
std::string u8(const zimra::String& text) { return WideToUtf8(CStringFromString(text)); }

fs::path project(const fs::path& folder, int n) {
    const fs::path file = folder / ("project" + std::to_string(n) + ".kwp");
    kiln::test::writeText(file, "x");
    return file;
}

TEST(CRecentProjectManager, UpdatesMoveProjectsToTheTopAndTrimTheList) {
    test::FakeApp app;
    const fs::path folder = kiln::test::makeTempDir("projects");
    CRecentProjectManager recent;
    EXPECT_FALSE(recent.HasProjects());
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, n).string())));
    EXPECT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, 20).string())));
    EXPECT_EQ(recent.GetProjects().size(), 20u);  // 20 stays
    EXPECT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, 21).string())));
    const auto list = recent.GetProjects();
    ASSERT_EQ(list.size(), 19u);  // more than 20 is cut to 19
    EXPECT_EQ(u8(list.front().first), project(folder, 21).string());
    EXPECT_EQ(u8(list.back().first), project(folder, 3).string());

    // Using an old project again moves it up; a deleted one disappears at the next update.
    EXPECT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, 5).string())));
    EXPECT_EQ(u8(recent.GetProjects().front().first), project(folder, 5).string());
    fs::remove(project(folder, 21));
    EXPECT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, 6).string())));
    for (const auto& entry : recent.GetProjects())
        EXPECT_NE(u8(entry.first), project(folder, 21).string());
    EXPECT_EQ(recent.GetDisplayList(false).size(), 10u);
    EXPECT_EQ(recent.GetDisplayList(true).size(), 18u);
    EXPECT_NE(app.report.ToString().find("CRecentProjectManager::UpdateProject -%3E "), std::string::npos);

    EXPECT_FALSE(recent.UpdateProject(u""));
    EXPECT_TRUE(recent.RemoveProject(Utf8ToWide(project(folder, 6).string())));
    recent.ClearAll();
    EXPECT_FALSE(recent.HasProjects());
}

TEST(CRecentProjectManager, ASwitchedOffListIsLeftAloneAndSharedByEveryInstance) {
    test::FakeApp app;
    const fs::path folder = kiln::test::makeTempDir("projects");
    app.recentShown = false;
    CRecentProjectManager recent;
    EXPECT_TRUE(recent.UpdateProject(Utf8ToWide(project(folder, 1).string())));
    EXPECT_FALSE(recent.HasProjects());
    app.recentShown = true;
    // Two writers at once, as two running instances: no update is lost.
    std::thread other([&] {
        CRecentProjectManager second;
        for (int n = 100; n < 110; ++n)
            second.UpdateProject(Utf8ToWide(project(folder, n).string()));
    });
    for (int n = 200; n < 205; ++n)
        recent.UpdateProject(Utf8ToWide(project(folder, n).string()));
    other.join();
    EXPECT_EQ(recent.GetProjects().size(), 15u);
    EXPECT_GT(CRecentProjectManager::LocalFileTimeNow(), 116444736000000000ull);
}

zimra::P<zimra::IValueStore> section(const char* name) {
    const zimra::P<zimra::IURI> uri = zimra::create<zimra::CURI>(
        zimra::String("registry"), zimra::String("HKEY_CURRENT_USER/Software/Corvane/Corvane Kiln Works 27/") + zimra::String(name),
        zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr), zimra::String(nullptr));
    return zimra::get<zimra::IValueStoreManager>()->createValueStore(*uri, 3);
}

TEST(WrittenStatistics, CountersReadAsZeroUntilWrittenAndShowInWholeUnits) {
    test::FakeApp app;
    EXPECT_EQ(u8(WrittenBytesText(ReadWrittenStatistics().bytes)), "0 Bytes");
    EXPECT_EQ(u8(WrittenTracksText(ReadWrittenStatistics().tracks)), "0");
    section("Statistics")->setInt64(zimra::String("WrittenBytes"), 5000000000);
    section("Statistics")->setInt64(zimra::String("WrittenTracks"), 42);
    EXPECT_EQ(ReadWrittenStatistics().bytes, 5000000000u);
    EXPECT_EQ(ReadWrittenStatistics().tracks, 42u);

    // Each boundary belongs to the smaller unit; the number is rounded down.
    const struct {
        uint64_t bytes;
        const char* text;
    } sizes[] = {{0, "0 Bytes"},          {1024, "1024 Bytes"},         {1025, "1 KB"},
                 {1048576, "1024 KB"},    {1048577, "1 MB"},            {1073741824, "1024 MB"},
                 {1073741825, "1 GB"},    {5000000000, "4 GB"},         {4294967296, "4 GB"},
                 {UINT64_MAX, "17179869183 GB"}};
    for (const auto& row : sizes)
        EXPECT_EQ(u8(WrittenBytesText(row.bytes)), row.text) << row.bytes;
    const struct {
        uint64_t tracks;
        const char* text;
    } tracks[] = {{12, "12"}, {(uint64_t{1} << 32) + 5, "5"}, {0xFFFFFFFF, "-1"}};
    for (const auto& row : tracks)
        EXPECT_EQ(u8(WrittenTracksText(row.tracks)), row.text) << row.tracks;
}

TEST(CUsedFeatureLogger, CountsAndStartsInTheRegistry) {
    test::FakeApp app;
    zimra::P<KltDsk::CUsedFeatureLogger> logger = zimra::create<KltDsk::CUsedFeatureLogger>();
    const int32_t extra = 255;
    logger->logFeatureWithValues(5, 2, extra);
    EXPECT_EQ(section("Logs")->getInt(zimra::String("5"), 0), 1);
    const std::string starts = u8(logger->startsXml());
    EXPECT_NE(starts.find("module=\"05-02-000000FF "), std::string::npos) << starts;

    section("Logs")->setInt(zimra::String("9"), 300);
    const std::string counts = u8(logger->countsXml());
    EXPECT_NE(counts.find("value=\"00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 00 \""), std::string::npos) << counts;
    EXPECT_NE(counts.find("value=\"00 00 01 2C 00 00 00 00 00 00 00 00 00 00 00 00 \""), std::string::npos) << counts;
    size_t entries = 0;
    for (size_t at = 0; (at = counts.find("<entry", at)) != std::string::npos; ++at)
        ++entries;
    EXPECT_EQ(entries, 6u);
}

TEST(CUsedFeatureLogger, OnlyTheNewestStartsAreKeptAndReported) {
    test::FakeApp app;
    zimra::P<zimra::IValueStore> starts = section("Starts");
    // 45 starts of earlier days, with times that need 64 bits as seconds since 1900.
    const int64_t base = 3900000000LL;
    for (int i = 0; i < 45; ++i)
        starts->setString(zimra::String::fromInt(base + i * 60), zimra::String("01-00-00000000"));
    zimra::P<KltDsk::CUsedFeatureLogger> logger = zimra::create<KltDsk::CUsedFeatureLogger>();
    const std::string before = u8(logger->startsXml());
    size_t shown = 0;
    for (size_t at = 0; (at = before.find("<entry", at)) != std::string::npos; ++at)
        ++shown;
    EXPECT_EQ(shown, 30u);
    logger->logFeature(40);
    EXPECT_EQ(starts->hasValue(zimra::String::fromInt(base)), false);
    const std::string after = u8(logger->startsXml());
    EXPECT_LT(after.find("module=\"40-00-00000000"), after.find("module=\"01-00-00000000"));
}

TEST(CProcessList, RootsChildrenAndTheFlatForm) {
    CProcessList list;
    list.setProcesses({{4, 0, "init"}, {8, 4, "shell"}, {9, 8, "kilnworks27 \xC3\xA4"}, {12, 77, "orphan"}});
    const std::string tree = list.toXml();
    EXPECT_NE(tree.find("<process id=\"4\" pid=\"0\" name=\"init\">\n\t\t<process id=\"8\" pid=\"4\" name=\"shell\">"),
              std::string::npos) << tree;
    EXPECT_NE(tree.find("<process id=\"12\" pid=\"77\" name=\"orphan\" />"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("process2"), std::string::npos);
    // With the idle process (id and parent 0) listed, it is the root the others hang from.
    list.setProcesses({{0, 0, "idle"}, {4, 0, "init"}});
    EXPECT_NE(list.toXml().find("name=\"idle\">\n\t\t<process id=\"4\""), std::string::npos) << list.toXml();

    CProcessList cycle;
    cycle.setProcesses({{1, 2, "a"}, {2, 1, "b"}});
    const std::string flat = cycle.toXml();
    EXPECT_NE(flat.find("<process2 id=\"1\" pid=\"2\" name=\"a\" nr=\"0\" />"), std::string::npos) << flat;
    EXPECT_NE(flat.find("nr=\"1\""), std::string::npos);
}

TEST(CProcessList, TheSnapshotHoldsThisProcessUnderItsParentAsPsTellsIt) {
    KILN_REQUIRE_TOOL("ps");
    KILN_REQUIRE_TOOL("xmllint");
    CProcessList list;
    list.fill();
    const std::string pid = std::to_string(::getpid());
    const kiln::test::ToolResult ps = kiln::test::runTool({"ps", "-o", "ppid=", "-p", pid});
    ASSERT_TRUE(ps.ok());
    const std::string parent = std::to_string(std::stoul(ps.out));
    const fs::path file = kiln::test::makeTempDir("processes") / "processes.xml";
    kiln::test::writeText(file, list.toXml());
    const kiln::test::ToolResult found = kiln::test::runTool(
        {"xmllint", "--xpath", "string(//process[@id='" + pid + "']/@pid)", file.string()});
    ASSERT_TRUE(found.ok()) << found.err;
    EXPECT_EQ(found.out.substr(0, found.out.find('\n')), parent);
}

}  // namespace
