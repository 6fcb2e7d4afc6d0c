// The program's side of the engine interfaces: the project volume's nodes, the feedback object's
// throttles and error record, the message texts, disc-type names and capacities, drive lists.
#include "EngineTestSupport.h"

#include "klndsk/CDriveList.h"
#include "klndsk/CV2PVolume.h"
#include "testsupport/Fixtures.h"
#include "testsupport/TempHome.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/DiscTypes.h"
#include "vexa/IDataComponent.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace enginetest;

namespace {

struct Volume {
    vexa::CPtr<vexa::IDataDiscProject> project;
    vexa::CPtr<klndsk::CV2PVolume> volume;
    vexa::CPtr<vexa::IDirectory> root;
};

Volume makeVolume() {
    Volume v;
    void* out = nullptr;
    engine().functions().createDataProject(vexa::iid::DataDiscProject, &out);
    v.project = vexa::CPtr<vexa::IDataDiscProject>::adopt(static_cast<vexa::IDataDiscProject*>(out));
    auto fs = vexa::CPtr<klndsk::CV2PFS>::adopt(klndsk::createV2PFilesystem(engine().handle()));
    v.volume = vexa::CPtr<klndsk::CV2PVolume>::adopt(klndsk::createV2PVolume(nullptr));
    v.volume->setManageFileSystems(true);
    v.volume->attachProject(v.project.get());
    v.root = vexa::CPtr<vexa::IDirectory>::adopt(v.volume->rootDirectory());
    return v;
}

TEST(ProjectVolume, FileSystemFlagsBecomeTheProjectsFileSystems) {
    struct Case {
        std::uint32_t flags;
        std::vector<std::string> names;
    };
    const Case cases[] = {{0x3, {"ISO9660-Level 1"}},
                          {0x6, {"ISO9660-Level 2"}},
                          {0x88, {"Joliet", "UDF"}},
                          {0x4 | 0x1000000, {"Romeo", "DiscTypeAppropriate.Primary"}}};
    for (const Case& c : cases) {
        Volume v = makeVolume();
        v.volume->setOptions(c.flags);
        auto data = vexa::CPtr<vexa::IDataComponent>::adopt(v.project->getDataComponent());
        std::vector<std::string> names;
        for (std::int32_t i = 0; i < data->getFileSystemCount(); ++i)
            names.push_back(utf8(vexa::CPtr<vexa::IString>::adopt(data->getFileSystemAt(i)).get()));
        EXPECT_EQ(names, c.names) << c.flags;
        EXPECT_EQ(v.volume->hasJolietTree(), (c.flags & 0x8) != 0);
    }
}

TEST(ProjectVolume, DirectoriesCountAddRemoveAndEnumerateAsTheProjectChanges) {
    Job job;
    Volume v = makeVolume();
    // The root is its own parent; an empty directory holds nothing.
    auto parent = vexa::CPtr<vexa::IDirectory>::adopt(v.root->getParent());
    EXPECT_EQ(parent.get(), v.root.get());
    EXPECT_EQ(v.root->getStoredSize(), 0u);
    auto sub = vexa::CPtr<vexa::IDirectory>::adopt(v.root->addDirectory(engineString(job.manager.get(), "sub").get()));
    ASSERT_TRUE(sub);
    const auto folder = kiln::test::makeTempDir("files");
    kiln::test::writeText(folder / "a.txt", "12345");
    kiln::test::writeText(folder / "b.txt", "123");
    auto streamA = vexa::CPtr<vexa::IReadStream>::adopt(job.manager->openLocation(engineString(job.manager.get(), (folder / "a.txt").string()).get()));
    auto streamB = vexa::CPtr<vexa::IReadStream>::adopt(job.manager->openLocation(engineString(job.manager.get(), (folder / "b.txt").string()).get()));
    auto a = vexa::CPtr<vexa::IFile>::adopt(v.root->addFile(engineString(job.manager.get(), "a.txt").get(), streamA.get()));
    auto b = vexa::CPtr<vexa::IFile>::adopt(v.root->addFile(engineString(job.manager.get(), "b.txt").get(), streamB.get()));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(v.root->getStoredSize(), 8u);
    // The first file gave the project folder its source location; later files do not change it.
    auto projectRoot = vexa::CPtr<vexa::IDataComponent>::adopt(v.project->getDataComponent());
    auto rootFolder = vexa::CPtr<vexa::IDataFolder>::adopt(projectRoot->getRootFolder());
    auto location = vexa::CPtr<vexa::IString>::adopt(rootFolder->getSourceLocation());
    EXPECT_EQ(utf8(location.get()), "file://" + folder.string() + "/");
    // Directories only: an enumerator without files; the project's own tree agrees.
    auto dirs = vexa::CPtr<vexa::IEnum>::adopt(v.root->enumerate(vexa::dirkind::Directories));
    EXPECT_EQ(dirs->getCount(), 1);
    auto filesOfSub = vexa::CPtr<vexa::IEnum>::adopt(sub->enumerate(vexa::dirkind::Files));
    EXPECT_FALSE(filesOfSub->hasNext());
    EXPECT_EQ(filesOfSub->getCount(), 0);
    EXPECT_EQ(rootFolder->getChildCount(), 3);
    // Removing the current child keeps the enumeration going.
    auto all = vexa::CPtr<vexa::IEnum>::adopt(v.root->enumerate(vexa::dirkind::All));
    std::vector<std::string> seen;
    while (all->hasNext()) {
        auto node = vexa::CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(all->next(vexa::iid::Node)));
        seen.push_back(utf8(vexa::CPtr<vexa::IString>::adopt(node->getName()).get()));
        if (seen.back() == "a.txt") {
            EXPECT_TRUE(v.root->removeNode(node.detach()));
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"sub", "a.txt", "b.txt"}));
    EXPECT_EQ(rootFolder->getChildCount(), 2);
    // Removing a subdirectory lowers the subdirectory count, not the file count.
    auto subNode = vexa::CPtr<vexa::INode>::adopt(vexa::query<vexa::INode>(sub.get(), vexa::iid::Node));
    EXPECT_TRUE(v.root->removeNode(subNode.detach()));
    auto files = vexa::CPtr<vexa::IEnum>::adopt(v.root->enumerate(vexa::dirkind::Files));
    auto dirsAfter = vexa::CPtr<vexa::IEnum>::adopt(v.root->enumerate(vexa::dirkind::Directories));
    EXPECT_EQ(files->getCount(), 1);
    EXPECT_EQ(dirsAfter->getCount(), 0);
    // A node that is not a child is not removed; the caller keeps its reference.
    auto stranger = vexa::CPtr<vexa::INode>::adopt(vexa::query<vexa::INode>(a.get(), vexa::iid::Node));
    EXPECT_FALSE(v.root->removeNode(stranger.get()));
    // The program's own node interface leads to the project node and keeps a tag.
    auto p2v = vexa::CPtr<klndsk::IP2VNode>::adopt(vexa::query<klndsk::IP2VNode>(b.get(), vexa::iid::P2VNode));
    ASSERT_TRUE(p2v);
    p2v->setUserValue(204);
    EXPECT_EQ(p2v->getUserValue(), 204);
    auto projectNode = vexa::CPtr<vexa::IDataNode>::adopt(p2v->getProjectNode());
    EXPECT_EQ(utf8(vexa::CPtr<vexa::IString>::adopt(projectNode->getName()).get()), "b.txt");
}

TEST(FeedbackObject, ThrottlesProgressButNeverDropsTheEnd) {
    Job job;
    job.window.clear();
    // The throttle window starts at construction: wait it out once.
    std::this_thread::sleep_for(std::chrono::milliseconds(350));
    for (int percent : {10, 20, 30})
        job.feedback->onProgress(0, 1, percent);
    job.feedback->onProgress(0, 1, 100);
    job.feedback->onProgress(0, 1, 100);
    // Kind 4 is not shown but restarts the window.
    job.feedback->onProgress(0, 4, 50);
    std::vector<std::intptr_t> percents;
    for (const auto& post : job.window.posts())
        if (post.message == 1794)
            percents.push_back(post.lParam);
    EXPECT_EQ(percents, (std::vector<std::intptr_t>{10, 100}));
    EXPECT_DOUBLE_EQ(job.feedback->progressFraction(), 1.0);
}

TEST(FeedbackObject, AnswersAbortQuestionsByKind) {
    Job job;
    job.feedback->setAbortWrite(true);
    EXPECT_TRUE(job.feedback->isAbortRequested(0, 3));
    EXPECT_TRUE(job.feedback->isAbortRequested(0, 1));
    EXPECT_FALSE(job.feedback->isAbortRequested(0, 5));
    EXPECT_FALSE(job.feedback->isAbortRequested(0, 2));
    job.feedback->setAbortWrite(false);
    job.feedback->setAbortVerify(true);
    EXPECT_TRUE(job.feedback->isAbortRequested(0, 2));
    job.feedback->setAbortPrepare2(true);
    EXPECT_TRUE(job.feedback->isAbortRequested(0, 24));
}

TEST(FeedbackObject, KeepsTheFirstErrorWithATextAndPostsItsParts) {
    Job job;
    auto record = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    vexa::setText8(record.get(), "FILENAME", "/data/gone.txt");
    vexa::setInt32(record.get(), "LASTERROR", ENOENT);
    // -60 is an error without text: it does not become the recorded error.
    job.feedback->onMessage(0, 3, 0, -60, nullptr);
    EXPECT_EQ(job.feedback->getLastErrorCode(), 0);
    job.feedback->onMessage(0, 3, 0, -19, record.get());
    job.feedback->onMessage(0, 4, 0, -43, nullptr);
    EXPECT_EQ(job.feedback->getLastErrorCode(), -19);
    EXPECT_EQ(job.feedback->getLastErrorContext(), 3);
    const std::string text = vexa::text::toUtf8(job.feedback->getLastErrorText());
    EXPECT_NE(text.find("An error occurred while accessing a file."), std::string::npos) << text;
    EXPECT_NE(text.find("Filename:/data/gone.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("No such file or directory"), std::string::npos) << text;
    const auto texts = job.window.texts(1793);
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"/data/gone.txt"), texts.end());
    // A disabled object records nothing, not even in the report.
    job.feedback->resetLastError();
    const std::size_t reported = job.reportXml.size();
    job.feedback->disableMessages();
    job.feedback->onMessage(0, 0, 0, -25, nullptr);
    EXPECT_EQ(job.feedback->getLastErrorCode(), 0);
    EXPECT_EQ(job.reportXml.size(), reported);
}

TEST(MessageTexts, RowsWithValuesOfTheirOwn) {
    Job job;
    auto text = [&](std::int32_t id, std::initializer_list<std::pair<const char*, std::int32_t>> values) {
        auto record = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
        for (const auto& [name, value] : values)
            vexa::setInt32(record.get(), name, value);
        auto result = vexa::CPtr<vexa::IString>::adopt(job.texts.EngineMessageText(id, record.get()));
        return result ? utf8(result.get()) : std::string("(null)");
    };
    EXPECT_EQ(text(40, {{"TRACK", 2}, {"LENGTHBLOCKS", 1}}), "Writing track 2 Length: 1.00 MB");
    EXPECT_EQ(text(40, {{"TRACK", 2}, {"LENGTHBLOCKS", 513}}), "Writing track 2 Length: 2.00 MB");
    EXPECT_EQ(text(51, {{"DT", 5}, {"SPEEDKBS", 11080}, {"SIMULATION", 1}, {"DAO", 0}, {"FINALIZED", 1}}),
              "Simulating at  8.0x in track at once mode. The recorded DVD-R will be finalized.");
    EXPECT_EQ(text(72, {{"DT", -1}, {"WSPEED", 1385}}), "Average write-speed: 1385 KB/s or x.");
    // The user's abort is always shown; a trace id without text gives none.
    EXPECT_EQ(text(-56, {}), "The process has been canceled successfully.");
    EXPECT_EQ(text(-64, {}), "(null)");
    // Ids outside the table give the engine's own text.
    EXPECT_EQ(text(-130, {{"LBA", 7}}).rfind("Verification failed", 0), 0u);
    // A party record of the encrypted-disc manager: an empty text and its own record line.
    auto party = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    vexa::setText8(party.get(), "PartyID", "CCryptedDiscManager");
    auto line = vexa::CPtr<vexa::IString>::adopt(job.texts.MessageRecordText(-88, party.get()));
    EXPECT_EQ(utf8(line.get()), "CCryptedDiscManager Error 0\n");
    EXPECT_EQ(klndsk::CEngineMessageTexts::ArchiveErrorText(14), u"The file is not the requested part.");
    EXPECT_EQ(klndsk::CEngineMessageTexts::ArchiveErrorText(12), u"An internal error occurred.");
}

TEST(DiscTypeNames, NamesShortFormsAndLists) {
    klndsk::CEngineDiscTypes types(engine());
    types.cacheDiscCapacities();
    EXPECT_EQ(types.getDiscTypeName(10), types.getDiscTypeName(7));
    EXPECT_EQ(types.getDiscTypeShortName(14), u"BD-R");
    EXPECT_EQ(types.getDiscTypeShortName(15), u"Blu-ray BD-R");
    EXPECT_EQ(types.getDiscTypeName(42), u"unknown disc");
    EXPECT_EQ(types.getDiscGroupShortName(3, true), u"DVD-DL");
    EXPECT_EQ(types.getDiscGroupShortName(9, false), u"unknown");
    EXPECT_EQ(types.getMediumTypesOrList(), u"CD, DVD or BD");
    EXPECT_EQ(types.getMediumTypesAndList(), u"CDs, DVDs and BDs");
    EXPECT_EQ(types.getDiscImageTypeList(), u"ISO, CUE/BIN and CRVDISC");
    EXPECT_EQ(klndsk::CEngineDiscTypes::joinWithAnd({u"a", u"b"}), u"a and b");
    EXPECT_EQ(types.getMediumTypeName(-1, false, nullptr, {1, 2}), u"CD");
    EXPECT_EQ(types.getMediumTypeName(-1, false, nullptr, {1, 5, 14}), u"CD/DVD/BD");
    auto engineName = vexa::CPtr<vexa::IString>::adopt(types.getEngineDiscTypeString(15));
    EXPECT_STREQ(engineName->text8(), "BD-R (RR)");
}

TEST(DiscTypeCapacities, GroupsFollowTheCapacitiesExactly) {
    klndsk::CEngineDiscTypes types(engine());
    types.cacheDiscCapacities();
    const std::int64_t dvd = types.getMaximumDiscCapacity(5, 0);
    EXPECT_GT(dvd, 0);
    EXPECT_EQ(types.getMaximumDiscCapacity(5, -7), dvd);
    EXPECT_EQ(types.checkSizeAgainstDiscType(6, dvd), 1);
    EXPECT_EQ(types.checkSizeAgainstDiscType(4, dvd + 1), 3);
    const std::int64_t single = types.getMaximumDiscCapacity(14, 43'008'000'000);
    EXPECT_EQ(types.checkSizeAgainstDiscType(14, single), 4);
    EXPECT_EQ(types.checkSizeAgainstDiscType(14, single + 1), 5);
    EXPECT_EQ(types.checkSizeAgainstDiscType(18, 1), -1);
    EXPECT_EQ(types.getDiscTypeNameForSize(5, dvd * 10), types.getDiscTypeName(5));
    EXPECT_EQ(types.getDiscTypeNameForSize(14, single), u"Blu-ray BD-R");
    EXPECT_EQ(types.getDiscTypeNameForSize(14, single + 1), u"Blu-ray BD-R DL");
    EXPECT_EQ(types.getMaximumDiscCapacity(0, 0), 0);
    // Every writable CD, DVD and Blu-ray type, in the list order.
    EXPECT_EQ(types.getWritableDiscTypes(true, true, {}),
              (std::vector<std::int32_t>{1, 2, 5, 7, 10, 6, 8, 9, 4, 11, 14, 16}));
}

class CListBox : public klndsk::IDriveListBox {
public:
    ~CListBox() override { klndsk::CDriveList::clearDeviceList(*this); }
    std::int32_t count() override { return static_cast<std::int32_t>(entries.size()); }
    vexa::IRecorder* itemData(std::int32_t index) override { return entries[static_cast<std::size_t>(index)].second; }
    void clear() override { entries.clear(); }
    void add(const std::u16string& text, vexa::IRecorder* drive) override { entries.emplace_back(text, drive); }
    void select(std::int32_t index) override { selected = index; }
    std::vector<std::pair<std::u16string, vexa::IRecorder*>> entries;
    std::int32_t selected = -1;
};

TEST(DriveList, TheVirtualRecorderIsAlwaysThereAndWritesEveryType) {
    Job job;
    klndsk::CDriveList drives(job.manager.get(), job.discTypes);
    EXPECT_EQ(drives.enumerateDrives(), 1);
    EXPECT_EQ(drives.enumerateDrives(), 0);
    EXPECT_EQ(drives.writableDiscTypes(), job.discTypes.getAllWritableDiscTypes());
    CListBox list;
    EXPECT_EQ(drives.fillDriveList(list, 1, 100, 0), 1);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].first, u"vexa:virtual-recorder [100:0] Kiln Virtual Recorder");
    EXPECT_EQ(list.selected, 0);
    // Filling again releases the drives of the old entries first.
    drives.fillDriveList(list, 0, -1, -1);
    EXPECT_EQ(list.entries.size(), 1u);
}

}  // namespace
