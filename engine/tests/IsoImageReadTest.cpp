// Opening existing volumes: images made by genisoimage and xorriso, appended sessions, malformed images.
#include "IsoTestSupport.h"

#include "fs/IsoRecords.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CImageSession.h"
#include "vexa/LastError.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

using namespace enginetest;
namespace fsys = std::filesystem;
using kiln::test::runTool;

namespace {

constexpr std::uint32_t kJoliet = fs::option::IsoLevel1 | fs::option::Joliet;

fsys::path makeTree() {
    const fsys::path root = kiln::test::makeTempDir("tree");
    fsys::path deep = root / "deep";
    for (int i = 0; i < 12; ++i)
        deep /= "level" + std::to_string(i);
    fsys::create_directories(deep);
    writePatternFile(deep / "bottom.bin", 3000, 1);
    writePatternFile(root / "A file name that is a good deal longer than sixty-four characters, really.txt", 5000, 2);
    writePatternFile(root / "Mixed Case name.Text", 123456, 3);
    writePatternFile(root / u8"Größe €.txt", 77, 4);
    writePatternFile(root / "empty", 0, 5);
    fsys::create_directories(root / "boot");
    fsys::create_directories(root / "many");
    writePatternFile(root / "boot" / "boot.img", 4 * 2048, 6);
    for (int i = 0; i < 150; ++i)
        writePatternFile(root / "many" / ("entry number " + std::to_string(i) + ".dat"), static_cast<std::size_t>(i * 37), 100 + i);
    return root;
}

vexa::CPtr<fs::CISOVolume> openOrFail(Engine& engine, const fsys::path& image) {
    auto volume = engine.openImage(image);
    EXPECT_TRUE(volume) << engine.context->describeAll();
    return volume;
}

std::map<std::string, Entry> listImage(Engine& engine, const fsys::path& image, bool withContent = true) {
    auto volume = openOrFail(engine, image);
    if (!volume)
        return {};
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    return listVolume(root.get(), withContent);
}

// The expected listing: the tree plus the boot catalogue the tools add.
std::map<std::string, Entry> expectedWithCatalog(const fsys::path& tree) {
    auto expected = listFolder(tree);
    expected["boot/boot.cat"] = Entry{false, 2048, {}};
    return expected;
}

void dropContent(std::map<std::string, Entry>& listing, const std::string& path) { listing.at(path).content.clear(); }

}  // namespace

TEST(IsoImageRead, ListsAndReadsAGenisoimageImageExactly) {
    KILN_REQUIRE_TOOL("genisoimage");
    const fsys::path tree = makeTree();
    const fsys::path image = kiln::test::makeTempDir("img") / "geniso.iso";
    auto made = runTool({"genisoimage", "-quiet", "-J", "-joliet-long", "-D", "-V", "GENISO VOLUME", "-b", "boot/boot.img",
                         "-c", "boot/boot.cat", "-no-emul-boot", "-boot-load-size", "4", "-o", image.string(),
                         tree.string()});
    ASSERT_TRUE(made.ok()) << made.err;
    Engine engine(kJoliet);
    auto listing = listImage(engine, image);
    dropContent(listing, "boot/boot.cat");
    // genisoimage writes the boot information table only when asked; the image file is unchanged.
    EXPECT_EQ(listing, expectedWithCatalog(tree));
    auto volume = openOrFail(engine, image);
    EXPECT_EQ(toUtf8(vexa::CPtr<vexa::IString>::adopt(volume->volumeName()).get()), "GENISO VOLUME");
    ASSERT_NE(volume->bootRecord(), nullptr);
    EXPECT_TRUE(volume->isSealed());
}

TEST(IsoImageRead, ListsAndReadsAnXorrisoImageExactly) {
    KILN_REQUIRE_TOOL("xorriso");
    const fsys::path tree = makeTree();
    const fsys::path image = kiln::test::makeTempDir("img") / "xorriso.iso";
    auto made = runTool({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-joliet-long", "-V", "XORRISO_VOL", "-b",
                         "boot/boot.img", "-c", "boot/boot.cat", "-no-emul-boot", "-boot-load-size", "4", "-o",
                         image.string(), tree.string()});
    ASSERT_TRUE(made.ok()) << made.err;
    Engine engine(kJoliet);
    auto listing = listImage(engine, image);
    dropContent(listing, "boot/boot.cat");
    EXPECT_EQ(listing, expectedWithCatalog(tree));
}

TEST(IsoImageRead, ReadsTheIsoTreeWhenJolietIsNotWanted) {
    KILN_REQUIRE_TOOL("genisoimage");
    const fsys::path tree = kiln::test::makeTempDir("src");
    writePatternFile(tree / "readme.txt", 10, 1);
    writePatternFile(tree / "noext", 20, 2);
    fsys::create_directories(tree / "Sub.Dir");
    const fsys::path image = kiln::test::makeTempDir("img") / "plain.iso";
    ASSERT_TRUE(runTool({"genisoimage", "-quiet", "-J", "-V", "PRIMARY", "-o", image.string(), tree.string()}).ok());
    Engine engine(fs::option::IsoLevel1);
    const auto listing = listImage(engine, image, false);
    std::vector<std::string> names;
    for (const auto& [path, entry] : listing)
        names.push_back(path);
    EXPECT_EQ(names, (std::vector<std::string>{"NOEXT", "README.TXT", "SUB.DIR"}));
    auto volume = openOrFail(engine, image);
    EXPECT_EQ(volume->jolietDescriptor() != nullptr, true);
    EXPECT_FALSE(volume->hasJolietTree());
}

TEST(IsoImageRead, SeesBothSessionsOfAnImageXorrisoAppendedTo) {
    KILN_REQUIRE_TOOL("xorriso");
    const fsys::path first = kiln::test::makeTempDir("first");
    writePatternFile(first / "old.txt", 5000, 1);
    const fsys::path second = kiln::test::makeTempDir("second");
    writePatternFile(second / "new.txt", 7000, 2);
    const fsys::path image = kiln::test::makeTempDir("img") / "multi.iso";
    ASSERT_TRUE(runTool({"xorriso", "-as", "mkisofs", "-quiet", "-J", "-o", image.string(), first.string()}).ok());
    auto appended = runTool({"xorriso", "-dev", image.string(), "-joliet", "on", "-map", second.string(), "/added",
                             "-commit"});
    ASSERT_TRUE(appended.ok()) << appended.err;
    Engine engine(kJoliet);
    const auto listing = listImage(engine, image);
    ASSERT_EQ(listing.size(), 3u);
    EXPECT_EQ(listing.at("old.txt"), listFolder(first).at("old.txt"));
    EXPECT_EQ(listing.at("added/new.txt"), listFolder(second).at("new.txt"));
}

TEST(IsoImageRead, OpensARecordedSessionThroughTheFileSystem) {
    Engine engine(kJoliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("in session.txt").get(), memoryStream(engine.manager.get(), "data").get()));
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    auto session = vexa::CPtr<vexa::ISession>::adopt(vexa::CImageSession::create(image.get(), 0, true));
    auto opened = vexa::CPtr<vexa::IISOVolume>::adopt(engine.filesystem->openSessionVolume(session.get(), engine.context.get()));
    ASSERT_TRUE(opened) << engine.context->describeAll();
    auto openedRoot = vexa::CPtr<vexa::IDirectory>::adopt(opened->rootDirectory());
    const auto listing = listVolume(openedRoot.get());
    ASSERT_EQ(listing.size(), 1u);
    EXPECT_EQ(listing.at("in session.txt").content, "data");
    EXPECT_TRUE(opened->build(0));  // an opened volume is built already
    EXPECT_EQ(opened->estimateImageSize(5, 5), image->getSize());
    EXPECT_FALSE(opened->isBootable());
}

// ---- malformed images ----

namespace {

struct Fixture {
    fsys::path image;
    std::vector<unsigned char> bytes;
};

// A small image of our own with a subdirectory and two files; its layout is known.
Fixture makeImage(std::uint32_t options = fs::option::IsoLevel1) {
    Engine engine(options);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto sub = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("SUB").get()));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("A.TXT").get(), memoryStream(engine.manager.get(), std::string(3000, 'a')).get()));
    vexa::CPtr<vexa::IFile>::adopt(sub->addFile(engine.string("B.TXT").get(), memoryStream(engine.manager.get(), std::string(100, 'b')).get()));
    // Enough records that the root's first sector ends less than 255 bytes before its end.
    for (int i = 0; i < 36; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string(name).get(), memoryStream(engine.manager.get(), name).get()));
    }
    Fixture f{kiln::test::makeTempDir("bad") / "bad.iso", {}};
    buildImage(volume.get(), f.image);
    std::ifstream in(f.image, std::ios::binary);
    f.bytes.assign(std::istreambuf_iterator<char>(in), {});
    return f;
}

void save(const Fixture& f) {
    std::ofstream(f.image, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
}

// The offset of the record named `name` in the directory whose data start at `block`.
std::size_t findRecord(const std::vector<unsigned char>& bytes, std::uint32_t block, const std::string& name) {
    std::size_t at = static_cast<std::size_t>(block) * 2048;
    while (bytes[at] != 0) {
        if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 33,
                        bytes.begin() + static_cast<std::ptrdiff_t>(at) + 33 + bytes[at + 32]) == name)
            return at;
        at += bytes[at];
    }
    ADD_FAILURE() << name << " not found";
    return 0;
}

std::uint32_t rootBlock(const std::vector<unsigned char>& bytes) { return fs::iso::get32LE(&bytes[16 * 2048 + 158]); }

// Where the padding after the last record of a directory's first sector begins.
std::size_t endOfRecords(const std::vector<unsigned char>& bytes, std::uint32_t block) {
    std::size_t at = static_cast<std::size_t>(block) * 2048;
    while (bytes[at] != 0)
        at += bytes[at];
    return at;
}

// Opens the image and reads every directory and file; answers the message codes reported.
std::vector<std::int32_t> readEverything(const fsys::path& image, std::string* details = nullptr) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.openImage(image);
    if (volume) {
        std::vector<vexa::CPtr<vexa::IDirectory>> pending{vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory())};
        for (int visited = 0; !pending.empty() && visited < 1000; ++visited) {
            auto directory = pending.back();
            pending.pop_back();
            if (!directory->populate(vexa::dirkind::All))
                continue;
            auto items = vexa::CPtr<vexa::IEnum>::adopt(directory->enumerate(vexa::dirkind::All));
            while (items->hasNext()) {
                auto node = vexa::CPtr<vexa::INode>::adopt(static_cast<vexa::INode*>(items->next(vexa::iid::Node)));
                if (auto* sub = vexa::query<vexa::IDirectory>(node.get(), vexa::iid::Directory))
                    pending.push_back(vexa::CPtr<vexa::IDirectory>::adopt(sub));
                else if (auto* file = vexa::query<vexa::IFile>(node.get(), vexa::iid::File)) {
                    auto owned = vexa::CPtr<vexa::IFile>::adopt(file);
                    auto data = vexa::CPtr<vexa::IReadStream>::adopt(owned->getSourceStream());
                    readAll(data.get());
                }
            }
        }
    }
    if (details)
        *details = engine.context->describeAll();
    std::vector<std::int32_t> codes;
    for (const auto& message : engine.context->messages())
        codes.push_back(message.code);
    return codes;
}

}  // namespace

TEST(IsoImageRead, OurOwnFixtureReadsCleanly) {
    const Fixture f = makeImage();
    std::string details;
    EXPECT_TRUE(readEverything(f.image, &details).empty()) << details;
}

TEST(IsoImageRead, RejectsStreamsTooShortOrWithoutDescriptors) {
    Engine engine(fs::option::IsoLevel1);
    for (const std::size_t size : {std::size_t{0}, std::size_t{32767}, std::size_t{32768}, std::size_t{200 * 2048}}) {
        engine.context->clear();
        auto stream = memoryStream(engine.manager.get(), std::string(size, '\0'));
        EXPECT_FALSE(engine.openStream(stream.get())) << size;
        ASSERT_EQ(engine.context->messages().size(), 1u) << size;
        EXPECT_EQ(engine.context->messages()[0].code, fs::msgcode::NotAnIsoVolume);
        EXPECT_EQ(vexa::lastError(), fs::msgcode::NotAnIsoVolume);
    }
    EXPECT_NE(engine.context->describeAll().find("no volume descriptor set terminator"), std::string::npos)
        << engine.context->describeAll();
}

TEST(IsoImageRead, ReportsWhatIsWrongWithADamagedImage) {
    struct Case {
        const char* what;
        std::function<void(Fixture&)> damage;
        std::int32_t code;
    };
    const Case cases[] = {
        {"truncated after the directories",
         [](Fixture& f) { f.bytes.resize(static_cast<std::size_t>(rootBlock(f.bytes) + 4) * 2048); },
         fs::msgcode::ExtentOutsideImage},
        {"a directory that contains itself",
         [](Fixture& f) {
             const std::size_t sub = findRecord(f.bytes, rootBlock(f.bytes), "SUB");
             fs::iso::put32Both(&f.bytes[sub + 2], rootBlock(f.bytes));
         },
         fs::msgcode::DirectoryLoop},
        {"a file longer than the image",
         [](Fixture& f) {
             const std::size_t a = findRecord(f.bytes, rootBlock(f.bytes), "A.TXT;1");
             fs::iso::put32Both(&f.bytes[a + 10], 0x7FFFFFFF);
         },
         fs::msgcode::ExtentOutsideImage},
        {"a directory beyond the image",
         [](Fixture& f) {
             const std::size_t sub = findRecord(f.bytes, rootBlock(f.bytes), "SUB");
             fs::iso::put32Both(&f.bytes[sub + 2], 0x00FFFFFF);
         },
         fs::msgcode::ExtentOutsideImage},
        {"a record that runs past its sector",
         [](Fixture& f) {
             const std::size_t end = endOfRecords(f.bytes, rootBlock(f.bytes));
             ASSERT_GT(end % 2048 + 255, 2048u);
             f.bytes[end] = 255;
         },
         fs::msgcode::BadDirectoryRecord},
        {"an identifier longer than its record",
         [](Fixture& f) {
             const std::size_t a = findRecord(f.bytes, rootBlock(f.bytes), "A.TXT;1");
             f.bytes[a + 32] = 200;
         },
         fs::msgcode::BadDirectoryRecord},
        {"a path table that runs past its size",
         [](Fixture& f) { fs::iso::put32Both(&f.bytes[16 * 2048 + 132], 12); },
         fs::msgcode::BadPathTable},
        {"a path table outside the image",
         [](Fixture& f) { fs::iso::put32LE(&f.bytes[16 * 2048 + 140], 0x7FFFFFF0); },
         fs::msgcode::BadPathTable},
        {"a root record shorter than any record",
         [](Fixture& f) { f.bytes[16 * 2048 + 156] = 11; },
         fs::msgcode::NotAnIsoVolume},
        {"no primary descriptor",
         [](Fixture& f) { f.bytes[16 * 2048] = 3; },
         fs::msgcode::NotAnIsoVolume},
        {"an interleaved file",
         [](Fixture& f) {
             const std::size_t a = findRecord(f.bytes, rootBlock(f.bytes), "A.TXT;1");
             f.bytes[a + 27] = 1;
         },
         fs::msgcode::BadDirectoryRecord},
    };
    for (const Case& c : cases) {
        Fixture f = makeImage();
        c.damage(f);
        save(f);
        std::string details;
        const auto codes = readEverything(f.image, &details);
        ASSERT_FALSE(codes.empty()) << c.what;
        EXPECT_EQ(codes.front(), c.code) << c.what << "\n" << details;
        EXPECT_NE(details.find("REASON="), std::string::npos) << c.what;
    }
}

TEST(IsoImageRead, ADirectoryThatFailsToReadIsLeftEmpty) {
    Fixture f = makeImage();
    const std::size_t sub = findRecord(f.bytes, rootBlock(f.bytes), "SUB");
    const std::uint32_t subBlock = fs::iso::get32LE(&f.bytes[sub + 2]);
    f.bytes[static_cast<std::size_t>(subBlock) * 2048 + 68 + 32] = 0;  // B.TXT's record loses its identifier
    save(f);
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.openImage(f.image);
    ASSERT_TRUE(volume);
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    ASSERT_TRUE(root->populate(vexa::dirkind::All));
    auto dirs = vexa::CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::Directories));
    auto subDir = vexa::CPtr<vexa::IDirectory>::adopt(static_cast<vexa::IDirectory*>(dirs->next(vexa::iid::Directory)));
    ASSERT_TRUE(subDir);
    EXPECT_FALSE(subDir->populate(vexa::dirkind::All));
    auto files = vexa::CPtr<vexa::IEnum>::adopt(subDir->enumerate(vexa::dirkind::All));
    EXPECT_EQ(files->getCount(), 0);
    EXPECT_FALSE(files->hasNext());
    // Reading again gives the same answer and counts nothing twice.
    const std::int32_t fileCount = volume->fileCount();
    ASSERT_TRUE(root->populate(vexa::dirkind::All));
    EXPECT_EQ(volume->fileCount(), fileCount);
}

TEST(IsoImageRead, TakesOnlyJolietEscapeSequencesAsJoliet) {
    Fixture f = makeImage(kJoliet);
    ASSERT_EQ(f.bytes[17 * 2048], 2);
    Engine joliet(kJoliet);
    auto volume = joliet.openImage(f.image);
    ASSERT_TRUE(volume);
    EXPECT_TRUE(volume->hasJolietTree());

    f.bytes[17 * 2048 + 90] = 0x46;  // not one of the three UCS-2 levels
    std::fill(f.bytes.begin() + 16 * 2048 + 40, f.bytes.begin() + 16 * 2048 + 72, ' ');
    save(f);
    auto other = joliet.openImage(f.image);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->hasJolietTree());
    EXPECT_EQ(toUtf8(vexa::CPtr<vexa::IString>::adopt(other->volumeName()).get()), "");
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(other->rootDirectory());
    EXPECT_EQ(listVolume(root.get(), false).count("A.TXT"), 1u);
}

TEST(IsoImageRead, ReadsOnlyTheKindsOfChildrenAskedFor) {
    const Fixture f = makeImage();
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.openImage(f.image);
    ASSERT_TRUE(volume);
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    ASSERT_TRUE(root->populate(vexa::dirkind::Files));
    auto all = vexa::CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::All));
    EXPECT_EQ(all->getCount(), 37);
    EXPECT_EQ(volume->directoryTotal(), 0);
    ASSERT_TRUE(root->populate(vexa::dirkind::All));
    all = vexa::CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::All));
    EXPECT_EQ(all->getCount(), 38);
    EXPECT_EQ(volume->fileCount(), 37);
    EXPECT_EQ(volume->directoryTotal(), 1);
    // Nodes read from an image refuse changes of their times.
    auto files = vexa::CPtr<vexa::IEnum>::adopt(root->enumerate(vexa::dirkind::Files));
    auto file = vexa::CPtr<vexa::IFile>::adopt(static_cast<vexa::IFile*>(files->next(vexa::iid::File)));
    vexa::EngineTime time{};
    EXPECT_TRUE(file->isLocked());
    EXPECT_FALSE(file->setTime(vexa::timekind::Modified, &time));
    EXPECT_FALSE(root->removeNode(file.get()));
}
