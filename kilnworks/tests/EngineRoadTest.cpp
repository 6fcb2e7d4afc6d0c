// The data-disc road through the bound engine: a project filled from a folder, sized, written to the
// virtual recorder with progress and messages, verified, and checked by isoinfo and osirrox; faults.
#include "EngineTestSupport.h"

#include "klndsk/CV2PVolume.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CInterface_Impl.h"
#include "vexa/DiscTypes.h"
#include "vexa/IDataComponent.h"
#include "vexa/IDiscImageCreator.h"
#include "vexa/IDiscImageProject.h"
#include "vexa/IMultiURLSerializer.h"
#include "vexa/IPopulateDirectory.h"
#include "vexa/ISessionedDiscImageWriter.h"

#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;
using namespace enginetest;

namespace {

// Counts what the populator reports and lets a test cancel.
class CPopulateFeedback final : public vexa::CInterface_Impl<vexa::IPopulateDirectoryFeedback, vexa::iid::PopulateDirectoryFeedback> {
public:
    void onBegin() override { ++begins; }
    void onEnd() override { ++ends; }
    void onFolder(vexa::IDirectory*) override { ++folders; }
    bool askReplace(vexa::INode*, vexa::INode*) override {
        ++questions;
        return replace;
    }
    bool isCancelledByUser() override { return cancel; }
    bool isFilteredOut(vexa::IString*) override { return false; }
    void setExtensionFilter(vexa::IString*) override {}

    int begins = 0, ends = 0, folders = 0, questions = 0;
    bool replace = true;
    bool cancel = false;
};

fs::path makeSourceTree() {
    const fs::path root = kiln::test::makeTempDir("source") / "Holiday";
    fs::create_directories(root / "photos" / "day one");
    fs::create_directories(root / "docs" / "empty folder");
    kiln::test::writeText(root / "readme.txt", "a data disc written by the virtual recorder\n");
    kiln::test::writeText(root / "photos" / "day one" / "caf\xc3\xa9 at noon.txt", "unicode names survive\n");
    kiln::test::writeText(root / "docs" / "zero.bin", "");
    kiln::test::writeText(root / "docs" / "a long file name that is longer than thirty-one characters.txt", "x");
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>((i * 131) ^ (i >> 9));
    kiln::test::writeFile(root / "photos" / "big.raw", big.data(), big.size());
    return root;
}

std::uint64_t treeBytes(const fs::path& root) {
    std::uint64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            total += entry.file_size();
    return total;
}

// A data project shown through the project volume, filled from `folder` by the engine's populator.
struct FilledProject {
    vexa::CPtr<vexa::IDataDiscProject> project;
    vexa::CPtr<klndsk::CV2PVolume> volume;
    vexa::CPtr<vexa::IDirectory> root;
    std::int16_t result = -1;
};

FilledProject fillProject(Job& job, const fs::path& folder, CPopulateFeedback* feedback) {
    const auto& engine = enginetest::engine().functions();
    FilledProject filled;
    void* out = nullptr;
    EXPECT_TRUE(engine.createDataProject(vexa::iid::DataDiscProject, &out));
    filled.project = vexa::CPtr<vexa::IDataDiscProject>::adopt(static_cast<vexa::IDataDiscProject*>(out));
    auto fs = vexa::CPtr<klndsk::CV2PFS>::adopt(klndsk::createV2PFilesystem(enginetest::engine().handle()));
    filled.volume = vexa::CPtr<klndsk::CV2PVolume>::adopt(klndsk::createV2PVolume(nullptr));
    auto layer = vexa::CPtr<klndsk::IP2VLayer>::adopt(vexa::query<klndsk::IP2VLayer>(
        static_cast<vexa::IISOVolume*>(filled.volume.get()), vexa::iid::P2VLayer));
    layer->setManageFileSystems(true);
    layer->setProjectListener(nullptr);
    EXPECT_TRUE(layer->attachProject(filled.project.get()));
    filled.volume->setOptions(klndsk::v2pflag::IsoLevel2 | klndsk::v2pflag::Joliet);
    filled.volume->setVolumeName(engineString(job.manager.get(), "HOLIDAY").get());
    filled.root = vexa::CPtr<vexa::IDirectory>::adopt(filled.volume->rootDirectory());
    EXPECT_TRUE(engine.createPopulateDirectory(vexa::iid::PopulateDirectory, &out));
    auto populator = vexa::CPtr<vexa::IPopulateDirectory>::adopt(static_cast<vexa::IPopulateDirectory*>(out));
    filled.result = populator->populate(engineString(job.manager.get(), folder.string() + "/*").get(), filled.root.get(),
                                        0, feedback, nullptr, true);
    return filled;
}

struct Writer {
    vexa::CPtr<vexa::IDiscImageCreator> creator;
    vexa::CPtr<vexa::ISessionedDiscImageWriter> writer;
    vexa::CPtr<vexa::IOptions> options;
    vexa::CPtr<vexa::IRecorder> recorder;
};

Writer makeWriter(Job& job, vexa::IProject* project) {
    const auto& engine = enginetest::engine().functions();
    Writer w;
    void* out = nullptr;
    EXPECT_TRUE(engine.getGlobalDiscImageCreatorFactory(vexa::iid::DiscImageCreatorFactory, &out));
    auto factory = vexa::CPtr<vexa::IDiscImageCreatorFactory>::adopt(static_cast<vexa::IDiscImageCreatorFactory*>(out));
    w.creator = vexa::CPtr<vexa::IDiscImageCreator>::adopt(factory->createDiscImageCreator(project, 0));
    EXPECT_TRUE(engine.createSessionedDiscImageWriter(vexa::iid::SessionedDiscImageWriter, &out));
    w.writer = vexa::CPtr<vexa::ISessionedDiscImageWriter>::adopt(static_cast<vexa::ISessionedDiscImageWriter*>(out));
    EXPECT_TRUE(engine.createOptions(vexa::iid::Options, &out));
    w.options = vexa::CPtr<vexa::IOptions>::adopt(static_cast<vexa::IOptions*>(out));
    w.options->setValue(vexa::optionid::Verify, 1);
    job.manager->enumerateDrives(nullptr, 0);
    w.recorder = vexa::CPtr<vexa::IRecorder>::adopt(job.manager->getRecorder(0));
    w.writer->setOptions(w.options.get());
    w.writer->setDiscImageCreator(w.creator.get());
    w.writer->setRecorder(w.recorder.get());
    return w;
}

std::string fileBytes(const fs::path& path) { return kiln::test::readText(path); }

TEST(EngineRoad, WritesVerifiesAndLeavesAnImageThatOtherToolsRead) {
    KILN_REQUIRE_TOOL("isoinfo");
    KILN_REQUIRE_TOOL("osirrox");
    Job job;
    const fs::path source = makeSourceTree();
    CPopulateFeedback populateFeedback;
    FilledProject filled = fillProject(job, source, &populateFeedback);
    ASSERT_EQ(filled.result, 0);
    EXPECT_EQ(populateFeedback.begins, 1);
    EXPECT_EQ(populateFeedback.ends, 1);
    // The root and the four folders below it.
    EXPECT_EQ(populateFeedback.folders, 5);

    // Size and fits-on-disc.
    const std::uint64_t size = filled.root->getStoredSize();
    EXPECT_EQ(size, treeBytes(source));
    EXPECT_EQ(job.discTypes.checkSizeAgainstDiscType(vexa::disctype::DvdMinusR, static_cast<std::int64_t>(size)), 1);
    EXPECT_LE(static_cast<std::int64_t>(size), job.discTypes.getMaximumDiscCapacity(vexa::disctype::DvdMinusR, 0));

    Writer w = makeWriter(job, filled.project.get());
    auto capacity = vexa::CPtr<vexa::ICapacityQuery>::adopt(
        vexa::query<vexa::ICapacityQuery>(w.creator.get(), vexa::iid::CapacityQuery));
    ASSERT_TRUE(capacity);
    auto medium = vexa::CPtr<vexa::IDiscInfo>::adopt(w.recorder->getMedium());
    ASSERT_TRUE(medium);
    EXPECT_EQ(medium->getDiscType(), vexa::disctype::DvdMinusR);
    EXPECT_EQ(medium->getState(), vexa::mediumstate::Blank);
    EXPECT_TRUE(capacity->fitsOnMedium(medium.get()));

    ASSERT_TRUE(w.writer->write()) << job.feedback->getLastErrorCode();
    EXPECT_EQ(job.feedback->getLastErrorCode(), 0);
    const auto statusTexts = job.window.texts(1793);
    EXPECT_NE(std::find(statusTexts.begin(), statusTexts.end(), u"Recording DVD-R"), statusTexts.end());
    EXPECT_NE(std::find(statusTexts.begin(), statusTexts.end(), u"DVD-R recording completed"), statusTexts.end());
    const auto phases = job.window.values(1815);
    EXPECT_NE(std::find(phases.begin(), phases.end(), 37), phases.end());
    EXPECT_NE(std::find(phases.begin(), phases.end(), 38), phases.end());
    std::vector<std::uintptr_t> progressKinds;
    std::intptr_t lastPercent = -1;
    for (const auto& post : job.window.posts())
        if (post.message == 1794) {
            progressKinds.push_back(post.wParam);
            lastPercent = post.lParam;
        }
    ASSERT_FALSE(progressKinds.empty());
    EXPECT_EQ(progressKinds.back(), 1u);
    EXPECT_EQ(lastPercent, 100);
    EXPECT_FALSE(job.reportXml.empty());

    ASSERT_TRUE(w.writer->verify(w.recorder.get()));
    medium = vexa::CPtr<vexa::IDiscInfo>::adopt(w.recorder->getMedium());
    EXPECT_EQ(medium->getState(), vexa::mediumstate::Appendable);

    const fs::path image = mediumImage();
    auto info = kiln::test::runTool({"isoinfo", "-d", "-i", image.string()});
    ASSERT_TRUE(info.ok()) << info.err;
    EXPECT_NE(info.out.find("Volume id: HOLIDAY"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Joliet"), std::string::npos) << info.out;
    auto listing = kiln::test::runTool({"isoinfo", "-l", "-J", "-i", image.string()});
    ASSERT_TRUE(listing.ok()) << listing.err;
    EXPECT_NE(listing.out.find("big.raw"), std::string::npos) << listing.out;
    const fs::path extracted = kiln::test::makeTempDir("extract") / "x";
    auto extract = kiln::test::runTool({"osirrox", "-indev", image.string(), "-extract", "/", extracted.string()});
    ASSERT_TRUE(extract.ok()) << extract.err;
    auto diff = kiln::test::runTool({"diff", "-r", source.string(), extracted.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;
}

TEST(EngineRoad, EachInjectedFaultArrivesAsItsMessageAndKeepsTheImage) {
    Job job;
    const fs::path source = makeSourceTree();
    FilledProject first = fillProject(job, source, nullptr);
    Writer w = makeWriter(job, first.project.get());
    ASSERT_TRUE(w.writer->write());
    const std::string before = fileBytes(mediumImage());

    struct Case {
        const char* fault;
        std::int32_t message;
    };
    for (const Case& c : {Case{"BufferUnderrun", -55}, Case{"MediumFull", -34}, Case{"WriteError", -25},
                          Case{"UserAbort", -56}}) {
        setRecorderFault(c.fault);
        job.feedback->resetLastError();
        job.window.clear();
        FilledProject more = fillProject(job, source, nullptr);
        Writer again = makeWriter(job, more.project.get());
        EXPECT_FALSE(again.writer->write()) << c.fault;
        EXPECT_EQ(job.feedback->getLastErrorCode(), c.message) << c.fault;
        EXPECT_EQ(enginetest::engine().functions().getLastError(), c.message == -56 ? -56 : -43) << c.fault;
        EXPECT_EQ(fileBytes(mediumImage()), before) << c.fault;
        auto medium = vexa::CPtr<vexa::IDiscInfo>::adopt(again.recorder->getMedium());
        EXPECT_EQ(medium->getSessionCount(), 1) << c.fault;
    }
    setRecorderFault("");
    // The user's own stop request ends a write the same way.
    job.feedback->resetLastError();
    job.feedback->setAbortWrite(true);
    FilledProject stopped = fillProject(job, source, nullptr);
    Writer third = makeWriter(job, stopped.project.get());
    EXPECT_FALSE(third.writer->write());
    EXPECT_EQ(job.feedback->getLastErrorCode(), -56);
    EXPECT_EQ(fileBytes(mediumImage()), before);
    job.feedback->setAbortWrite(false);
}

TEST(EngineRoad, VerifyNamesASourceThatNoLongerMatchesTheDisc) {
    Job job;
    const fs::path source = makeSourceTree();
    FilledProject filled = fillProject(job, source, nullptr);
    Writer w = makeWriter(job, filled.project.get());
    ASSERT_TRUE(w.writer->write());
    // One byte of a file changed after the write, its size kept.
    const fs::path changed = source / "photos" / "big.raw";
    std::string bytes = fileBytes(changed);
    bytes[bytes.size() / 2] ^= 0x5A;
    kiln::test::writeFile(changed, bytes.data(), bytes.size());
    job.feedback->resetLastError();
    EXPECT_FALSE(w.writer->verify(w.recorder.get()));
    EXPECT_EQ(job.feedback->getLastErrorCode(), -130);
    const std::string text = vexa::text::toUtf8(job.feedback->getLastErrorText());
    EXPECT_NE(text.find("big.raw"), std::string::npos) << text;
}

TEST(EngineRoad, ASecondSessionContinuesTheDiscAndVerifies) {
    KILN_REQUIRE_TOOL("osirrox");
    Job job;
    const fs::path source = makeSourceTree();
    FilledProject first = fillProject(job, source, nullptr);
    ASSERT_TRUE(makeWriter(job, first.project.get()).writer->write());

    const fs::path added = kiln::test::makeTempDir("added") / "More";
    fs::create_directories(added);
    kiln::test::writeText(added / "later.txt", "written in the second session\n");
    FilledProject second = fillProject(job, added, nullptr);
    Writer w = makeWriter(job, second.project.get());
    ASSERT_TRUE(w.writer->write()) << job.feedback->getLastErrorCode() << " " << vexa::text::toUtf8(job.feedback->getLastErrorText());
    ASSERT_TRUE(w.writer->verify(w.recorder.get()));
    auto medium = vexa::CPtr<vexa::IDiscInfo>::adopt(w.recorder->getMedium());
    EXPECT_EQ(medium->getSessionCount(), 2);

    // Readers see the latest session, which holds the first one's files too.
    const fs::path extracted = kiln::test::makeTempDir("extract") / "x";
    auto extract = kiln::test::runTool({"osirrox", "-indev", mediumImage().string(), "-extract", "/", extracted.string()});
    ASSERT_TRUE(extract.ok()) << extract.err;
    EXPECT_EQ(kiln::test::readText(extracted / "later.txt"), "written in the second session\n");
    EXPECT_EQ(kiln::test::readText(extracted / "readme.txt"), "a data disc written by the virtual recorder\n");
}

}  // namespace

namespace {

TEST(EngineRoad, SimulationLeavesTheMediumBlankAndEraseEmptiesARewritable) {
    Job job;
    setRecorderDiscType(vexa::disctype::DvdMinusRw);
    const fs::path source = makeSourceTree();
    FilledProject filled = fillProject(job, source, nullptr);
    Writer w = makeWriter(job, filled.project.get());
    ASSERT_TRUE(w.writer->simulate());
    auto medium = vexa::CPtr<vexa::IDiscInfo>::adopt(w.recorder->getMedium());
    EXPECT_EQ(medium->getState(), vexa::mediumstate::Blank);
    EXPECT_FALSE(fs::exists(mediumImage()));
    // Finalised: the medium is complete and must be erased before it takes data again.
    w.options->setValue(vexa::optionid::WriteMode, 2);
    ASSERT_TRUE(w.writer->write());
    EXPECT_TRUE(w.writer->mustErase());
    EXPECT_FALSE(w.writer->write());
    EXPECT_EQ(job.feedback->getLastErrorCode(), -22);
    bool reload = false;
    ASSERT_TRUE(w.writer->erase(true, &reload));
    EXPECT_TRUE(reload);
    medium = vexa::CPtr<vexa::IDiscInfo>::adopt(w.recorder->getMedium());
    EXPECT_EQ(medium->getState(), vexa::mediumstate::Blank);
    EXPECT_EQ(medium->getDiscType(), vexa::disctype::DvdMinusRw);
}

TEST(EngineRoad, ProjectFilesAndDiscImagesRoundTripThroughTheSerializer) {
    Job job;
    const auto& engine = enginetest::engine().functions();
    const fs::path source = makeSourceTree();
    FilledProject filled = fillProject(job, source, nullptr);
    void* out = nullptr;
    ASSERT_TRUE(engine.getGlobalMultiURLSerializer(vexa::iid::MultiURLSerializer, &out));
    auto serializer = vexa::CPtr<vexa::IMultiURLSerializer>::adopt(static_cast<vexa::IMultiURLSerializer*>(out));
    const fs::path folder = kiln::test::makeTempDir("files");
    const std::string projectFile = (folder / "holiday.crvprj").string();
    ASSERT_TRUE(serializer->saveProject(filled.project.get(), engineString(job.manager.get(), projectFile).get()));
    auto loaded = vexa::CPtr<vexa::IProject>::adopt(serializer->loadProject(engineString(job.manager.get(), projectFile).get()));
    ASSERT_TRUE(loaded);
    auto loadedData = vexa::CPtr<vexa::IDataDiscProject>::adopt(vexa::query<vexa::IDataDiscProject>(loaded.get(), vexa::iid::DataDiscProject));
    ASSERT_TRUE(loadedData);

    // The loaded project saved as the engine's own image, then that image written as a disc.
    Writer fromProject = makeWriter(job, loadedData.get());
    auto format = vexa::CPtr<vexa::IFileFormat>::adopt(
        serializer->getFileFormat(engineString(job.manager.get(), vexa::formatname::Vexa).get()));
    ASSERT_TRUE(format);
    EXPECT_EQ(utf8(vexa::CPtr<vexa::IString>::adopt(format->getName()).get()), "CRVDISC");
    const std::string imageFile = (folder / "holiday.crvdisc").string();
    ASSERT_TRUE(serializer->saveDiscImage(fromProject.creator.get(), engineString(job.manager.get(), imageFile).get(), format.get()));
    ASSERT_TRUE(engine.createDiscImageProject(vexa::iid::DiscImageProject, &out));
    auto imageProject = vexa::CPtr<vexa::IDiscImageProject>::adopt(static_cast<vexa::IDiscImageProject*>(out));
    ASSERT_TRUE(imageProject->setImagePath(engineString(job.manager.get(), imageFile).get()));
    EXPECT_EQ(imageProject->getImageDiscType(), vexa::disctype::DvdMinusR);
    Writer fromImage = makeWriter(job, imageProject.get());
    ASSERT_TRUE(fromImage.writer->write()) << job.feedback->getLastErrorCode();

    KILN_REQUIRE_TOOL("osirrox");
    const fs::path extracted = kiln::test::makeTempDir("extract") / "x";
    auto extract = kiln::test::runTool({"osirrox", "-indev", mediumImage().string(), "-extract", "/", extracted.string()});
    ASSERT_TRUE(extract.ok()) << extract.err;
    auto diff = kiln::test::runTool({"diff", "-r", source.string(), extracted.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;

    // A file that is no project is refused with its reason.
    kiln::test::writeText(folder / "broken.crvprj", "<crvprj version=\"1\">");
    EXPECT_EQ(serializer->loadProject(engineString(job.manager.get(), (folder / "broken.crvprj").string()).get()), nullptr);
    EXPECT_EQ(job.feedback->getLastErrorCode(), -131);
}

}  // namespace
