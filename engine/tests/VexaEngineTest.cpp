// Our disc-writing engine's own objects: data projects and their files, disc-image files, the
// populator's patterns and collisions, options filters, message texts and the medium's state.
#include "vexa/lib/CDataProject.h"
#include "vexa/lib/CDiscImageCreator.h"
#include "vexa/lib/CDiscImageProject.h"
#include "vexa/lib/CJobFeedback.h"
#include "vexa/lib/CManager.h"
#include "vexa/lib/COptions.h"
#include "vexa/lib/CSerializer.h"
#include "vexa/lib/CSource.h"
#include "vexa/lib/CVirtualRecorder.h"
#include "vexa/lib/ImageFiles.h"
#include "vexa/lib/MessageTable.h"
#include "vexa/lib/ProjectFile.h"

#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CEngineString.h"
#include "vexa/CPopulateDirectory_Impl.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/PathHelpers.h"
#include "vexa/TextCodec.h"
#include "fs/CISOFilesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace fsys = std::filesystem;
using vexa::CPtr;

namespace {

CPtr<vexa::IString> str(const std::string& utf8) { return CPtr<vexa::IString>::adopt(vexa::CEngineString::fromUtf8(utf8)); }

std::string utf8(vexa::IString* text) {
    return text ? vexa::text::toUtf8(std::u16string_view(text->text16(), static_cast<std::size_t>(text->length()))) : "";
}

// A project of the files of `folder` (one level), added as the program would.
CPtr<vexa::lib::CDataProject> projectOf(const fsys::path& folder) {
    auto project = CPtr<vexa::lib::CDataProject>::adopt(vexa::lib::CDataProject::create("data"));
    auto root = CPtr<vexa::IDataFolder>::adopt(project->data()->getRootFolder());
    for (const auto& entry : fsys::directory_iterator(folder)) {
        auto source = CPtr<vexa::ISource>::adopt(vexa::lib::CSource::create(vexa::fileUriOfPath(entry.path().string()), nullptr));
        CPtr<vexa::IDataNode>::adopt(root->addFile(str(entry.path().filename().string()).get(), source.get(), entry.file_size()));
    }
    return project;
}

fsys::path sampleFolder() {
    const fsys::path folder = kiln::test::makeTempDir("sample");
    kiln::test::writeText(folder / "one.txt", "first file\n");
    kiln::test::writeText(folder / "two.txt", std::string(5000, 'z'));
    return folder;
}

TEST(VexaImageFiles, EveryFormatRoundTripsTheBlocks) {
    auto manager = CPtr<vexa::lib::CManager>::adopt(vexa::lib::CManager::instance());
    vexa::lib::CJobFeedback job(manager.get());
    const fsys::path folder = sampleFolder();
    auto project = projectOf(folder);
    auto creator = CPtr<vexa::lib::CDiscImageCreator>::adopt(vexa::lib::CDiscImageCreator::create(project.get()));
    auto image = CPtr<vexa::IReadStream>::adopt(creator->createImage(5, 0, nullptr, nullptr));
    ASSERT_TRUE(image);
    std::string expected(image->getSize(), '\0');
    ASSERT_TRUE(image->readExact(expected.data(), static_cast<std::uint32_t>(expected.size())));
    const fsys::path out = kiln::test::makeTempDir("images");
    struct Case {
        const char* name;
        vexa::lib::ImageFormat format;
    };
    for (const Case& c : {Case{"disc.iso", vexa::lib::ImageFormat::Iso}, Case{"disc.cue", vexa::lib::ImageFormat::CueBin},
                          Case{"disc.crvdisc", vexa::lib::ImageFormat::Vexa}}) {
        image->rewind();
        ASSERT_TRUE(vexa::lib::saveImageFile(image.get(), (out / c.name).string(), c.format, 5, "LABEL", job)) << c.name;
        auto opened = vexa::lib::openImageFile((out / c.name).string());
        ASSERT_TRUE(opened.stream) << c.name << ": " << opened.failure;
        std::string read(opened.stream->getSize(), '\0');
        EXPECT_TRUE(opened.stream->readExact(read.data(), static_cast<std::uint32_t>(read.size())));
        EXPECT_EQ(read, expected) << c.name;
        EXPECT_EQ(opened.discType, c.format == vexa::lib::ImageFormat::Vexa ? 5 : -1);
        opened.stream->Release();
    }
    EXPECT_TRUE(fsys::exists(out / "disc.bin"));
    EXPECT_EQ(kiln::test::readText(out / "disc.cue"), "FILE \"disc.bin\" BINARY\r\n  TRACK 01 MODE1/2048\r\n    INDEX 01 00:00:00\r\n");
}

TEST(VexaImageFiles, DamagedImagesAreRefusedWithAReason) {
    const fsys::path dir = kiln::test::makeTempDir("bad");
    std::string header(2048, '\0');
    std::memcpy(header.data(), "CRVDISC", 8);
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    std::string goodHeader = header;
    goodHeader[8] = 1;
    const Case cases[] = {
        {"short.crvdisc", "CRVDISC", "shorter than its header"},
        {"version.crvdisc", header, "unknown version"},
        {"crc.crvdisc", goodHeader, "damaged"},
        {"odd.iso", std::string(3000, 'a'), "2048-byte blocks"},
        {"empty.iso", std::string(), "2048-byte blocks"},
        {"two.cue", "FILE \"a.bin\" BINARY\nTRACK 01 MODE1/2048\nTRACK 02 AUDIO\n", "one MODE1/2048 track"},
        {"escape.cue", "FILE \"../etc/passwd\" BINARY\nTRACK 01 MODE1/2048\n", "outside its folder"},
    };
    for (const Case& c : cases) {
        kiln::test::writeFile(dir / c.name, c.bytes.data(), c.bytes.size());
        auto opened = vexa::lib::openImageFile((dir / c.name).string());
        EXPECT_EQ(opened.stream, nullptr) << c.name;
        EXPECT_NE(opened.failure.find(c.reason), std::string::npos) << c.name << ": " << opened.failure;
    }
    // A truncated image of the own format: the block count no longer matches.
    auto manager = CPtr<vexa::lib::CManager>::adopt(vexa::lib::CManager::instance());
    vexa::lib::CJobFeedback job(manager.get());
    auto project = projectOf(sampleFolder());
    auto creator = CPtr<vexa::lib::CDiscImageCreator>::adopt(vexa::lib::CDiscImageCreator::create(project.get()));
    auto image = CPtr<vexa::IReadStream>::adopt(creator->createImage(5, 0, nullptr, nullptr));
    ASSERT_TRUE(vexa::lib::saveImageFile(image.get(), (dir / "whole.crvdisc").string(), vexa::lib::ImageFormat::Vexa, 5, "", job));
    fsys::resize_file(dir / "whole.crvdisc", fsys::file_size(dir / "whole.crvdisc") - 2048);
    auto opened = vexa::lib::openImageFile((dir / "whole.crvdisc").string());
    EXPECT_EQ(opened.stream, nullptr);
    EXPECT_NE(opened.failure.find("truncated"), std::string::npos) << opened.failure;
}

TEST(VexaProjectFiles, ProjectsRoundTripAndDamagedFilesAreRefused) {
    const fsys::path folder = sampleFolder();
    auto project = projectOf(folder);
    auto root = CPtr<vexa::IDataFolder>::adopt(project->data()->getRootFolder());
    auto sub = CPtr<vexa::IDataFolder>::adopt(root->addFolder(str("sub <&> \"quoted\"").get(), str("null:").get()));
    vexa::EngineTime when{3600'000'000'000LL, 132'000'000'000'000'000LL};
    sub->setTime(vexa::timekind::Modified, &when);
    project->data()->setLabel(str("MY \xc3\xa9 LABEL").get());
    const fsys::path file = kiln::test::makeTempDir("prj") / "disc.crvprj";
    ASSERT_EQ(vexa::lib::saveProjectFile(project.get(), file.string()), "");
    KILN_REQUIRE_TOOL("xmllint");
    EXPECT_TRUE(kiln::test::runTool({"xmllint", "--noout", file.string()}).ok());
    std::string failure;
    auto loaded = CPtr<vexa::lib::CDataProject>::adopt(vexa::lib::loadProjectFile(file.string(), failure));
    ASSERT_TRUE(loaded) << failure;
    EXPECT_EQ(utf8(CPtr<vexa::IString>::adopt(loaded->data()->getLabel()).get()), "MY \xc3\xa9 LABEL");
    EXPECT_EQ(loaded->data()->getNodeCount(), 3);
    EXPECT_TRUE(loaded->data()->hasFileSystem("joliet"));
    auto loadedRoot = CPtr<vexa::IDataFolder>::adopt(loaded->data()->getRootFolder());
    auto loadedSub = CPtr<vexa::IDataNode>::adopt(loadedRoot->findChild(str("sub <&> \"quoted\"").get()));
    ASSERT_TRUE(loadedSub);
    vexa::EngineTime back;
    loadedSub->getTime(vexa::timekind::Modified, &back);
    EXPECT_EQ(back.instant, when.instant);
    EXPECT_EQ(back.offset, when.offset);
    auto one = CPtr<vexa::IDataNode>::adopt(loadedRoot->findChild(str("one.txt").get()));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->getSize(), 11u);
    EXPECT_EQ(utf8(CPtr<vexa::IString>::adopt(one->getSourceString()).get()), vexa::fileUriOfPath((folder / "one.txt").string()));
    // Saving again over the file gives the same text.
    const std::string first = kiln::test::readText(file);
    ASSERT_EQ(vexa::lib::saveProjectFile(loaded.get(), file.string()), "");
    EXPECT_EQ(kiln::test::readText(file), first);

    struct Case {
        const char* text;
        const char* reason;
    };
    std::string deep = "<crvprj version=\"1\"><data>";
    for (int i = 0; i < 5000; ++i)
        deep += "<folder name=\"d\" source=\"null:\">";
    const Case cases[] = {
        {"<crvprj version=\"2\"><data/></crvprj>", "version 1"},
        {"<crvprj version=\"1\"><data><file name=\"a\" source=\"null:\" size=\"-4\"/></data></crvprj>", "bad size"},
        {"<crvprj version=\"1\"><data><filesystem name=\"FAT\"/></data></crvprj>", "unknown file system"},
        {"<crvprj version=\"1\"><data><file source=\"null:\"/></data></crvprj>", "without name"},
        {"<crvprj version=\"1\"><data>", "not well-formed"},
        {deep.c_str(), "too deep"},
    };
    for (const Case& c : cases) {
        kiln::test::writeText(file, c.text);
        auto broken = vexa::lib::loadProjectFile(file.string(), failure);
        EXPECT_EQ(broken, nullptr) << c.reason;
        EXPECT_NE(failure.find(c.reason), std::string::npos) << failure;
    }
}

// A feedback that answers every replace question the same way.
class CAnswers final : public vexa::CInterface_Impl<vexa::IPopulateDirectoryFeedback, vexa::iid::PopulateDirectoryFeedback> {
public:
    explicit CAnswers(bool replace) : m_replace(replace) {}
    void onBegin() override {}
    void onEnd() override {}
    void onFolder(vexa::IDirectory*) override {}
    bool askReplace(vexa::INode*, vexa::INode*) override { return m_replace; }
    bool isCancelledByUser() override { return false; }
    bool isFilteredOut(vexa::IString*) override { return false; }
    void setExtensionFilter(vexa::IString*) override {}

private:
    bool m_replace;
};

// The names below a directory of an ISO volume, "/"-separated, sorted.
void listTree(vexa::IDirectory* directory, const std::string& prefix, std::vector<std::string>& out) {
    auto children = CPtr<vexa::IEnum>::adopt(directory->enumerate(vexa::dirkind::All));
    while (children->hasNext()) {
        auto node = CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(children->next(vexa::iid::Node)));
        const std::string name = prefix + utf8(CPtr<vexa::IString>::adopt(node->getName()).get());
        auto sub = CPtr<vexa::IDirectory>::adopt(vexa::query<vexa::IDirectory>(node.get(), vexa::iid::Directory));
        out.push_back(sub ? name + "/" : name);
        if (sub)
            listTree(sub.get(), name + "/", out);
    }
    std::sort(out.begin(), out.end());
}

TEST(VexaPopulator, PatternsFlagsAndCollisions) {
    auto manager = CPtr<vexa::lib::CManager>::adopt(vexa::lib::CManager::instance());
    const fsys::path photos = kiln::test::makeTempDir("src") / "Photos";
    fsys::create_directories(photos / "a.jpg");
    fsys::create_directories(photos / "other");
    kiln::test::writeText(photos / "x.jpg", "x");
    kiln::test::writeText(photos / "y.png", "y");
    kiln::test::writeText(photos / "a.jpg" / "inner.jpg", "i");
    kiln::test::writeText(photos / "other" / "skipped.jpg", "s");
    auto populator = CPtr<vexa::CPopulateDirectory_Impl>::adopt(new vexa::CPopulateDirectory_Impl(manager.get()));
    struct Case {
        std::string pattern;
        std::int32_t flags;
        std::vector<std::string> tree;
    };
    const Case cases[] = {
        {"/*.jpg", 0, {"a.jpg/", "a.jpg/inner.jpg", "x.jpg"}},
        {"/*", vexa::populateflag::NoRecursion, {"x.jpg", "y.png"}},
        {"/*", vexa::populateflag::CreateBaseFolder,
         {"Photos/", "Photos/a.jpg/", "Photos/a.jpg/inner.jpg", "Photos/other/", "Photos/other/skipped.jpg", "Photos/x.jpg",
          "Photos/y.png"}},
    };
    for (const Case& c : cases) {
        auto filesystem = CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), 0x2 | 0x8));
        auto volume = CPtr<vexa::IISOVolume>::adopt(filesystem->createVolume(nullptr));
        auto root = CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        EXPECT_EQ(populator->populate(str(photos.string() + c.pattern).get(), root.get(), c.flags, nullptr, nullptr, true), 0);
        std::vector<std::string> tree;
        listTree(root.get(), "", tree);
        EXPECT_EQ(tree, c.tree) << c.pattern << " " << c.flags;
    }
    // A second population of the same folder: the answer decides which file stays.
    auto filesystem = CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), 0x2 | 0x8));
    auto volume = CPtr<vexa::IISOVolume>::adopt(filesystem->createVolume(nullptr));
    auto root = CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    EXPECT_EQ(populator->populate(str(photos.string() + "/*").get(), root.get(), 0, nullptr, nullptr, true), 0);
    kiln::test::writeText(photos / "x.jpg", "a longer x");
    auto keep = CPtr<CAnswers>::adopt(new CAnswers(false));
    EXPECT_EQ(populator->populate(str(photos.string() + "/*").get(), root.get(), 0, keep.get(), nullptr, true), 0);
    std::vector<std::string> tree;
    listTree(root.get(), "", tree);
    EXPECT_EQ(std::count(tree.begin(), tree.end(), "x.jpg"), 1);
    EXPECT_EQ(std::count(tree.begin(), tree.end(), "a.jpg/inner.jpg"), 1);
    auto children = CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::Files));
    while (children->hasNext()) {
        auto file = CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(children->next(vexa::iid::Node)));
        if (utf8(CPtr<vexa::IString>::adopt(file->getName()).get()) == "x.jpg") {
            EXPECT_EQ(file->getSize(), 1u);
        }
    }
    // The file URI of a path with a blank in it.
    EXPECT_EQ(vexa::fileUriOfPath("/data/My Music/"), "file:///data/My%20Music/");
    EXPECT_EQ(vexa::fileUriOfPath("//server/share/dir/"), "file://server/share/dir/");
}

TEST(VexaOptions, RulesChainsAndCorrections) {
    auto builder = CPtr<vexa::lib::CBuildOptionsFilter>::adopt(vexa::lib::CBuildOptionsFilter::create());
    builder->begin();
    builder->addRule(5, 2, 3, 2);
    builder->end();
    auto rule = CPtr<vexa::IOptionsFilter>::adopt(builder->getFilter());
    auto writer = CPtr<vexa::IOptionsFilter>::adopt(vexa::lib::CRuleFilter::create(vexa::lib::writerRules(5)));
    auto chain = CPtr<vexa::lib::COptionsFilterChain>::adopt(vexa::lib::COptionsFilterChain::create());
    chain->addFilter(rule.get());
    chain->addFilter(writer.get());
    std::int32_t value = -1;
    EXPECT_TRUE(chain->getDefaultValue(5, &value));
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(chain->isAllowed(5, 1));
    EXPECT_TRUE(chain->isAllowed(5, 3));
    EXPECT_TRUE(chain->getDefaultValue(4, &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(chain->correctValue(5, 0, &value));
    EXPECT_EQ(value, 2);
    // A DVD+RW has no closed state: the write mode stays 0.
    auto plus = CPtr<vexa::IOptionsFilter>::adopt(vexa::lib::CRuleFilter::create(vexa::lib::writerRules(8)));
    EXPECT_FALSE(plus->isAllowed(5, 2));
}

TEST(VexaMessages, FormattingFillsValuesAndTheXmlIsWellFormed) {
    auto record = CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    vexa::setInt32(record.get(), "TRACK", 10);
    vexa::setInt32(record.get(), "DT", 14);
    vexa::setText8(record.get(), "FILENAME", "a<b>&\"c\".txt");
    EXPECT_EQ(vexa::lib::formatMessage("Track %02x_TRACK%h in %MEDIUMTYPE%, %s_FILENAME%, %d_MISSING%, 100%",
                                       record.get()),
              "Track 0ah in BD-R, a<b>&\"c\".txt, 0, 100%");
    const std::string xml = vexa::lib::messageXml(-19, record.get());
    const fsys::path file = kiln::test::makeTempDir("xml") / "m.xml";
    kiln::test::writeText(file, xml);
    KILN_REQUIRE_TOOL("xmllint");
    EXPECT_TRUE(kiln::test::runTool({"xmllint", "--noout", file.string()}).ok()) << xml;
    EXPECT_EQ(xml.rfind("<error id=\"-19\"", 0), 0u);
    EXPECT_TRUE(vexa::lib::isErrorMessage(-55));
    EXPECT_TRUE(vexa::lib::isStatusMessage(38));
    EXPECT_FALSE(vexa::lib::isStatusMessage(0));
}

TEST(VexaMedium, AStateFileOfUnknownShapeMakesTheMediumReadOnly) {
    const fsys::path folder = kiln::test::makeTempDir("medium");
    vexa::lib::CMediumStore store(folder.string());
    EXPECT_EQ(store.load(5).state(), vexa::mediumstate::Blank);
    vexa::lib::MediumState written;
    written.discType = 7;
    written.sessions.push_back({0, 100});
    ASSERT_EQ(store.save(written), "");
    const auto loaded = store.load(5);
    EXPECT_EQ(loaded.discType, 7);
    EXPECT_EQ(loaded.state(), vexa::mediumstate::Appendable);
    EXPECT_EQ(loaded.nextWritableBlock(), 112);
    for (const char* text : {"garbage\n", "vexa-medium 1\ndisctype 7\nsession 50 10\nsession 0 5\n", "vexa-medium 1\n"}) {
        kiln::test::writeText(folder / "medium.state", text);
        EXPECT_EQ(store.load(5).state(), vexa::mediumstate::Complete) << text;
    }
    ASSERT_EQ(store.erase(7), "");
    EXPECT_EQ(store.load(5).state(), vexa::mediumstate::Blank);
}

}  // namespace
