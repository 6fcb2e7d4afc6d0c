// UDF images of every revision, alone and bridged with ISO 9660 and Joliet, checked by udfinfo, 7z
// and our own reader; mkudffs images read by ours; damaged images refused with a clear reason.
#include "IsoTestSupport.h"

#include "fs/CFilesystemCorrupt.h"
#include "fs/CISODirectory.h"
#include "fs/CLayoutRegion.h"
#include "fs/udf/CVolume.h"
#include "fs/udf/CFileNodeBase.h"
#include "fs/CUnsupported.h"
#include "fs/udf/CVolumeReader.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CFileReadStream.h"
#include "vexa/TextCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <tuple>

using namespace enginetest;
namespace fsys = std::filesystem;
using kiln::test::runTool;
using fs::udf::CVolumeReader;

namespace {

struct Revision {
    const char* name;
    const char* text;
    std::uint32_t option;
    const char* readRevision;  // what udfinfo reports as udfrev
    bool metadata;
};
const Revision kRevisions[] = {
    {"Udf102", "1.02", fs::option::Udf102, "1.02", false}, {"Udf150", "1.50", fs::option::Udf150, "1.50", false},
    {"Udf200", "2.00", fs::option::Udf200, "2.00", false}, {"Udf201", "2.01", fs::option::Udf201, "2.01", false},
    {"Udf250", "2.50", fs::option::Udf250, "2.50", true},  {"Udf260", "2.60", fs::option::Udf260, "2.50", true},
};

struct Layout {
    const char* name;
    std::uint32_t options;
};
const Layout kLayouts[] = {{"Bridge", fs::option::IsoLevel2 | fs::option::Joliet}, {"UdfOnly", 0}};

// Files of several sizes, an empty file and folder, names with spaces and beyond Latin-1.
fsys::path makeTree() {
    const fsys::path tree = kiln::test::makeTempDir("tree");
    fsys::create_directories(tree / "docs" / "deep" / "deeper");
    fsys::create_directories(tree / "empty folder");
    writePatternFile(tree / "readme.txt", 1234, 1);
    writePatternFile(tree / "docs" / "two blocks.bin", 4096, 2);
    writePatternFile(tree / "docs" / "deep" / "big.bin", 3 * 1024 * 1024 + 17, 3);
    writePatternFile(tree / "docs" / "deep" / "deeper" / "\xc3\xa9t\xc3\xa9 \xce\xa9 \xf0\x9f\x93\x80.txt", 10, 4);
    kiln::test::writeText(tree / "zero.dat", "");
    return tree;
}

std::map<std::string, Entry> readWithOurReader(const fsys::path& image) {
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open(image.string()));
    CVolumeReader reader(stream.get());
    std::map<std::string, Entry> out;
    try {
        reader.open();
        reader.walk([&](const std::string& path, const CVolumeReader::Entry& entry) {
            Entry e{entry.isDirectory, entry.isDirectory ? 0 : entry.size, {}};
            if (!entry.isDirectory)
                reader.readFile(entry, [&](const unsigned char* p, std::size_t n) { e.content.append(reinterpret_cast<const char*>(p), n); });
            out[path] = e;
        });
    } catch (const fs::CException& failure) {
        ADD_FAILURE() << "our reader: " << reader.what() << " / " << failure.reason();
    }
    return out;
}

std::string field(const std::string& text, const std::string& key) {
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos)
        return {};
    const auto start = at + key.size() + 2;
    return text.substr(start, text.find('\n', start) - start);
}

void PrintTo(const Revision& r, std::ostream* out) { *out << r.name; }
void PrintTo(const Layout& l, std::ostream* out) { *out << l.name; }

class UdfImages : public ::testing::TestWithParam<std::tuple<Revision, Layout>> {};

std::string nameOf(const ::testing::TestParamInfo<std::tuple<Revision, Layout>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

}  // namespace

TEST_P(UdfImages, IndependentReadersSeeTheRevisionLabelLayoutAndTree) {
    KILN_REQUIRE_TOOL("udfinfo");
    KILN_REQUIRE_TOOL("7z");
    const Revision& revision = std::get<0>(GetParam());
    const Layout& layout = std::get<1>(GetParam());
    const fsys::path tree = makeTree();
    Engine engine(layout.options | revision.option);
    auto volume = engine.createVolume();
    volume->setVolumeName(engine.string("KILN UDF").get());
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    addTree(root.get(), tree, engine.manager.get());
    const fsys::path image = kiln::test::makeTempDir("img") / "disc.iso";
    buildImage(volume.get(), image);

    auto info = runTool({"udfinfo", image.string()});
    ASSERT_TRUE(info.ok()) << info.err;
    EXPECT_EQ(info.err, "");
    const std::string out = "\n" + info.out;
    EXPECT_EQ(field(out, "label"), "KILN UDF");
    EXPECT_EQ(field(out, "udfrev"), revision.readRevision);
    EXPECT_EQ(field(out, "udfwriterev"), revision.text);
    EXPECT_EQ(field(out, "integrity"), "closed");
    EXPECT_EQ(field(out, "numfiles"), "5");
    EXPECT_EQ(field(out, "numdirs"), "5");
    EXPECT_NE(out.find("start=257, blocks="), std::string::npos) << out;
    EXPECT_NE(out.find("start=256, blocks=1, type=ANCHOR"), std::string::npos) << out;
    EXPECT_NE(out.find("type=PSPACE"), std::string::npos) << out;
    EXPECT_NE(out.find("type=RVDS"), std::string::npos) << out;

    auto listing = runTool({"7z", "l", "-slt", image.string()});
    ASSERT_TRUE(listing.ok()) << listing.out << listing.err;
    EXPECT_NE(listing.out.find("Type = Udf"), std::string::npos) << listing.out;
    EXPECT_EQ(listing.out.find("ERROR"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find(std::string("Version = ") + revision.text), std::string::npos) << listing.out;
    const fsys::path extracted = kiln::test::makeTempDir("x");
    auto extract = runTool({"7z", "x", "-y", "-o" + extracted.string(), image.string()});
    ASSERT_TRUE(extract.ok()) << extract.out << extract.err;
    auto diff = runTool({"diff", "-r", tree.string(), extracted.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;

    EXPECT_EQ(readWithOurReader(image), listFolder(tree));

    if (layout.options) {
        KILN_REQUIRE_TOOL("osirrox");
        const fsys::path iso = kiln::test::makeTempDir("iso") / "x";
        auto osirrox = runTool({"osirrox", "-indev", image.string(), "-extract", "/", iso.string()});
        ASSERT_TRUE(osirrox.ok()) << osirrox.err;
        auto isoDiff = runTool({"diff", "-r", tree.string(), iso.string()});
        EXPECT_TRUE(isoDiff.ok()) << isoDiff.out << isoDiff.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Revisions, UdfImages,
                         ::testing::Combine(::testing::ValuesIn(kRevisions), ::testing::ValuesIn(kLayouts)), nameOf);

TEST(UdfImage, RecordsModificationTimesAndFitsNamesTooLongForAFileIdentifier) {
    Engine engine(fs::option::Udf201);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    // Names are fitted from their first 300 units: the first two become alike and are told apart
    // by the counter; the third keeps its extension; the fourth fits as it is.
    const std::string base(300, 'n');
    const std::string withExtension = std::string(250, 'e') + ".dat";
    const std::string middle(100, 'm');
    for (const std::string& name : {base + "1.txt", base + "2.txt", withExtension, middle})
        vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string(name).get(), memoryStream(engine.manager.get(), "x").get()));
    const vexa::EngineTime when = vexa::engineTimeFromUnix(1600000000, 0, vexa::localOffsetNanos(1600000000));
    auto directory = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(root.get(), fs::privateid::Directory));
    for (const auto& child : directory->children())
        child->setTime(vexa::timekind::Modified, &when);
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    CVolumeReader reader(image.get());
    ASSERT_NO_THROW(reader.open()) << reader.what();
    std::vector<std::string> names;
    for (const auto& entry : reader.list(reader.root())) {
        names.push_back(vexa::text::toUtf8(entry.name));
        std::int64_t seconds = 0;
        ASSERT_TRUE(fs::udf::timestampToUnix(entry.modified.data(), seconds));
        EXPECT_EQ(seconds, 1600000000);
    }
    ASSERT_EQ(names.size(), 4u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names[0].size(), 127u);
    EXPECT_EQ(names[0].substr(0, 114), withExtension.substr(0, 114));
    EXPECT_EQ(names[0][114], '-');
    EXPECT_EQ(names[0].substr(123), ".dat");
    EXPECT_EQ(names[1], middle);
    for (int i = 2; i <= 3; ++i) {
        EXPECT_EQ(names[i].size(), 127u) << names[i];
        EXPECT_EQ(names[i].substr(0, 118), base.substr(0, 118));
        EXPECT_EQ(names[i][118], '-');
    }
    EXPECT_NE(names[2], names[3]);
}

TEST(UdfImage, TheTakenImageStaysReadableAfterItsVolumeIsGone) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Udf250);
    vexa::CPtr<vexa::IReadStream> image;
    std::vector<unsigned char> whileAlive;
    {
        auto volume = engine.createVolume();
        auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("f.txt").get(), memoryStream(engine.manager.get(), "content").get()));
        ASSERT_TRUE(volume->build(0));
        vexa::IReadStream* taken = nullptr;
        ASSERT_TRUE(volume->takeImage(&taken));
        image = vexa::CPtr<vexa::IReadStream>::adopt(taken);
        whileAlive = readAll(image.get());
        // A new build replaces the UDF side the taken image reads from.
        ASSERT_TRUE(volume->build(0));
    }
    EXPECT_EQ(readAll(image.get()), whileAlive);
    CVolumeReader reader(image.get());
    ASSERT_NO_THROW(reader.open()) << reader.what();
    EXPECT_EQ(reader.list(reader.root()).size(), 1u);
}

TEST(UdfImage, FilesLongerThanOneExtentGetSeveralAndReadBackWhole) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Udf102);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    const std::uint64_t big = (std::uint64_t{5} << 29) + 5;  // 2.5 GiB and a little
    auto zeros = vexa::CPtr<vexa::IReadStream>::adopt(engine.manager->createZeroStream(big, nullptr));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("big.bin").get(), zeros.get()));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("empty").get(), memoryStream(engine.manager.get(), "").get()));
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    CVolumeReader reader(image.get());
    ASSERT_NO_THROW(reader.open()) << reader.what();
    for (const auto& entry : reader.list(reader.root())) {
        std::unique_ptr<fs::udf::IFileNode> node(fs::udf::loadFileNode(reader.readers(), entry.partition, entry.block, entry.icbLength));
        auto extents = node->extentEnumerator(reader.readers());
        std::vector<std::int64_t> lengths;
        for (; extents->isValid(); extents->next())
            lengths.push_back(extents->byteLength());
        if (vexa::text::toUtf8(entry.name) == "empty") {
            EXPECT_TRUE(lengths.empty());
            continue;
        }
        const std::int64_t largest = (std::int64_t{1} << 30) - 2048;
        EXPECT_EQ(lengths, (std::vector<std::int64_t>{largest, largest, static_cast<std::int64_t>(big) - 2 * largest}));
        EXPECT_EQ(entry.size, big);
    }
}

// ---- images made by mkudffs ----

TEST(UdfImage, ReadsEmptyVolumesMkudffsMakes) {
    KILN_REQUIRE_TOOL("mkudffs");
    struct Case {
        const char* revision;
        const char* blockSize;
        std::uint16_t domain;
    } cases[] = {{"1.02", "2048", 0x0102}, {"1.50", "2048", 0x0150}, {"2.00", "2048", 0x0200},
                 {"2.01", "2048", 0x0201}, {"2.01", "512", 0x0201},  {"2.01", "4096", 0x0201}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.revision) + " " + c.blockSize);
        const fsys::path image = kiln::test::makeTempDir("mk") / "disc.udf";
        kiln::test::writeText(image, "");
        fsys::resize_file(image, 8 << 20);
        auto made = runTool({"mkudffs", "--media-type=hd", std::string("--udfrev=") + c.revision,
                             std::string("--blocksize=") + c.blockSize, "--label=MADE ELSEWHERE", image.string()});
        ASSERT_TRUE(made.ok()) << made.err;
        auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open(image.string()));
        CVolumeReader reader(stream.get());
        ASSERT_NO_THROW(reader.open()) << reader.what();
        EXPECT_EQ(reader.info().blockSize, std::stoi(c.blockSize));
        EXPECT_EQ(reader.info().domainRevision, c.domain);
        EXPECT_EQ(vexa::text::toUtf8(reader.info().label), "MADE ELSEWHERE");
        EXPECT_TRUE(reader.list(reader.root()).empty());
    }
}

TEST(UdfImage, RefusesTheVirtualAllocationTableOfAWriteOnceMediumClearly) {
    KILN_REQUIRE_TOOL("mkudffs");
    const fsys::path image = kiln::test::makeTempDir("mk") / "bdr.udf";
    kiln::test::writeText(image, "");
    fsys::resize_file(image, 20 << 20);
    auto made = runTool({"mkudffs", "--media-type=bdr", "--udfrev=2.50", image.string()});
    ASSERT_TRUE(made.ok()) << made.err;
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open(image.string()));
    CVolumeReader reader(stream.get());
    EXPECT_THROW(reader.open(), fs::CException);
    EXPECT_NE(reader.what().find("not read by this library"), std::string::npos) << reader.what();
}

// ---- damaged images ----

namespace {

// A small UDF 1.02 image in memory with the places of its structures.
struct Damaged {
    std::vector<unsigned char> bytes;
    std::int64_t partitionStart = 0;
    CVolumeReader::Entry root, sub, file;
    std::int64_t fileSet = 0;

    Damaged() {
        Engine engine(fs::option::Udf102);
        auto volume = engine.createVolume();
        auto top = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        auto folder = vexa::CPtr<vexa::IDirectory>::adopt(top->addDirectory(engine.string("sub").get()));
        vexa::CPtr<vexa::IFile>::adopt(folder->addFile(engine.string("file.txt").get(), memoryStream(engine.manager.get(), std::string(5000, 'f')).get()));
        EXPECT_TRUE(volume->build(0));
        auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
        bytes = readAll(image.get());
        CVolumeReader reader(bytes.data(), bytes.size());
        reader.open();
        partitionStart = reader.info().partitionStart;
        root = reader.root();
        sub = reader.list(root).at(0);
        file = reader.list(sub).at(0);
        fileSet = fs::udf::get32(blockOf(256) + 20);  // the main sequence, from the anchor
    }
    unsigned char* blockOf(std::int64_t absolute) { return bytes.data() + absolute * 2048; }
    unsigned char* partitionBlock(std::int64_t block) { return blockOf(partitionStart + block); }
    // Gives a changed descriptor a valid tag again, so that only the change itself is wrong.
    static void retag(unsigned char* d) { fs::udf::finishTag(d, fs::udf::get32(d + 12)); }
};

}  // namespace

TEST(UdfImage, DamagedStructuresAreRefusedWithTheirReason) {
    using Damage = std::function<void(Damaged&)>;
    const struct {
        const char* what;
        Damage damage;
        const char* reason;
    } cases[] = {
        {"anchors", [](Damaged& d) {
             for (std::size_t b = 0; b < d.bytes.size() / 2048; ++b)
                 if (fs::udf::get16(d.blockOf(static_cast<std::int64_t>(b))) == 2)
                     d.blockOf(static_cast<std::int64_t>(b))[4] ^= 1;
         }, "no anchor volume descriptor pointer"},
        {"logical volume checksum", [](Damaged& d) {
             for (std::size_t b = 0; b < d.bytes.size() / 2048; ++b)
                 if (fs::udf::get16(d.blockOf(static_cast<std::int64_t>(b))) == 6)
                     d.blockOf(static_cast<std::int64_t>(b))[4] ^= 1;
         }, "no logical volume descriptor"},
        {"file set CRC", [](Damaged& d) { d.partitionBlock(0)[100] ^= 1; }, "file set descriptor fails its tag check"},
        {"root entry", [](Damaged& d) { d.partitionBlock(d.root.block)[60] ^= 1; }, "file entry is damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Damaged d;
        c.damage(d);
        CVolumeReader reader(d.bytes.data(), d.bytes.size());
        EXPECT_THROW(reader.open(), fs::CException);
        EXPECT_NE(reader.what().find(c.reason), std::string::npos) << reader.what();
    }
}

TEST(UdfImage, DamagedTreesStopTheWalkWithTheirReason) {
    using Damage = std::function<void(Damaged&)>;
    const struct {
        const char* what;
        Damage damage;
        const char* reason;
    } cases[] = {
        {"extent beyond the image", [](Damaged& d) {
             unsigned char* entry = d.partitionBlock(d.file.block);
             fs::udf::put32(entry + fs::udf::FileEntry::kFixed + 4, 0x7FFFFFF0);
             Damaged::retag(entry);
         }, "beyond the end of its partition"},
        {"directory entry tag", [](Damaged& d) {
             unsigned char* entry = d.partitionBlock(d.sub.block);
             const std::int64_t data = fs::udf::get32(entry + fs::udf::FileEntry::kFixed + 4);
             d.partitionBlock(data)[40 + 20] ^= 1;  // the ICB of the entry after the parent
         }, "directory entry fails its tag check"},
        {"directory loop", [](Damaged& d) {
             // The subdirectory's entry in the root now names the root itself.
             unsigned char* entry = d.partitionBlock(d.root.block);
             const std::int64_t data = fs::udf::get32(entry + fs::udf::FileEntry::kFixed + 4);
             unsigned char* fid = d.partitionBlock(data) + 40;
             fs::udf::put32(fid + 24, static_cast<std::uint32_t>(d.root.block));
             Damaged::retag(fid);
         }, "runs in a loop"},
        {"allocation extent loop", [](Damaged& d) {
             // The file's one descriptor continues in a block that continues in itself.
             unsigned char* entry = d.partitionBlock(d.file.block);
             const std::int64_t data = fs::udf::get32(entry + fs::udf::FileEntry::kFixed + 4);
             fs::udf::put32(entry + fs::udf::FileEntry::kFixed, fs::udf::kContinuation | 2048);
             Damaged::retag(entry);
             unsigned char* aed = d.partitionBlock(data);
             std::memset(aed, 0, 2048);
             fs::udf::writeTagHeader(aed, fs::udf::tagid::AllocationExtent, 2, 1, 8);
             fs::udf::put32(aed + 20, 8);
             fs::udf::put32(aed + 24, fs::udf::kContinuation | 2048);
             fs::udf::put32(aed + 28, static_cast<std::uint32_t>(data));
             fs::udf::finishTag(aed, static_cast<std::uint32_t>(data));
         }, "run in a loop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Damaged d;
        c.damage(d);
        CVolumeReader reader(d.bytes.data(), d.bytes.size());
        ASSERT_NO_THROW(reader.open()) << reader.what();
        try {
            reader.walk([&](const std::string&, const CVolumeReader::Entry& entry) {
                if (!entry.isDirectory)
                    reader.readFile(entry, [](const unsigned char*, std::size_t) {});
            });
            ADD_FAILURE() << "the damage went unnoticed";
        } catch (const fs::CFilesystemCorrupt& failure) {
            EXPECT_NE(std::string(failure.reason()).find(c.reason), std::string::npos) << failure.reason();
        }
    }
}

// The builder on its own, with a system area and recognition sequence of its own.
TEST(UdfImage, AStandaloneVolumeIsReadByUdfinfoAndOurReader) {
    KILN_REQUIRE_TOOL("udfinfo");
    fs::CLayoutRegion root("ROOT", 2048);
    fs::udf::CVolume volume;
    volume.setRevision(0x0201);
    EXPECT_THROW(volume.setImplementationUse(std::string(65, 'x').data(), 65), fs::CUnsupported);
    volume.layout(&root, 0, 257, 0, 32, 1, fs::udf::CVolume::kLayoutRequired | fs::udf::CVolume::kStandalone,
                  fs::udf::kPhysicalPartition);
    volume.setLabel(u"LATE LABEL", 8);  // after the layout: the descriptors are written by finish
    EXPECT_EQ(volume.rootDirectory()->uniqueId(), 0u);

    std::unique_ptr<fs::udf::IFile> file(volume.createFile());
    const fs::udf::Place at = volume.allocateBlocks(fs::udf::CVolume::kDirectoryRegion, 2048, -1, true);
    file->open(at.region, at.block, fs::udf::openflag::Create);
    EXPECT_GE(file->uniqueId(), 17u);
    const std::string text = "written through the file node\n";
    file->write(text.data(), static_cast<std::int64_t>(text.size()));
    volume.rootDirectory()->addFileEntry(u"note.txt", at, file->uniqueId(), 8);
    file->close();
    ASSERT_NO_THROW(volume.finish());

    const std::int64_t end = root.endOfUsedBlocks();
    std::vector<unsigned char> image(static_cast<std::size_t>(end) * 2048);
    root.target()->read(0, image.data(), end);
    const fsys::path path = kiln::test::makeTempDir("alone") / "alone.udf";
    kiln::test::writeFile(path, image.data(), image.size());
    auto info = runTool({"udfinfo", path.string()});
    ASSERT_TRUE(info.ok()) << info.err;
    EXPECT_EQ(info.err, "");
    const std::string out = "\n" + info.out;
    EXPECT_EQ(field(out, "label"), "LATE LABEL");
    EXPECT_EQ(field(out, "udfrev"), "2.01");
    EXPECT_EQ(field(out, "fullvsid").size(), 16u);
    EXPECT_NE(out.find("start=16, blocks=3, type=VRS"), std::string::npos) << out;

    CVolumeReader reader(image.data(), image.size());
    ASSERT_NO_THROW(reader.open()) << reader.what();
    const auto entries = reader.list(reader.root());
    ASSERT_EQ(entries.size(), 1u);
    std::string content;
    reader.readFile(entries[0], [&](const unsigned char* p, std::size_t n) { content.append(reinterpret_cast<const char*>(p), n); });
    EXPECT_EQ(content, text);
}
