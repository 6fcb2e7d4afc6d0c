// Images built from real trees, checked by independent tools: isoinfo, xorriso, osirrox, iso-info.
#include "IsoTestSupport.h"

#include "testsupport/Fixtures.h"

#include "fs/CISODirectory.h"
#include "fs/CISOFile.h"
#include "fs/IsoRecords.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "vexa/CBootEntry.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CImageSession.h"
#include "vexa/EngineCodes.h"
#include "vexa/IXADirectory.h"
#include "vexa/LastError.h"
#include "vexa/StreamFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sys/stat.h>

using namespace enginetest;
namespace fsys = std::filesystem;
using kiln::test::runTool;

namespace {

fsys::path makeSampleTree() {
    const fsys::path root = kiln::test::makeTempDir("tree");
    fsys::create_directories(root / "Docs" / "Deep" / "Deeper" / "Deepest" / "L5" / "L6" / "L7" / "L8" / "L9");
    fsys::create_directories(root / "empty dir");
    writePatternFile(root / "readme.txt", 1234, 1);
    writePatternFile(root / "Docs" / "A long file name with spaces and more than thirty.text", 70000, 2);
    writePatternFile(root / "Docs" / "Deep" / "Deeper" / "bottom.bin", 2048, 3);
    writePatternFile(root / "Docs" / "Deep" / "Deeper" / "Deepest" / "L5" / "L6" / "L7" / "L8" / "L9" / "deep.dat", 5, 6);
    writePatternFile(root / "Docs" / "zero", 0, 4);
    writePatternFile(root / "Mixed Case.Data", 4097, 5);
    writePatternFile(root / u8"Ünïcødé €uro.txt", 300, 7);
    for (int i = 0; i < 60; ++i)
        writePatternFile(root / "Docs" / ("many files " + std::to_string(i) + ".bin"), 100 + i, 10 + i);
    return root;
}

struct Built {
    fsys::path image;
    vexa::CPtr<fs::CISOVolume> volume;
};

Built buildFromTree(Engine& engine, const fsys::path& tree, const char* name = "Kiln Sample",
                    std::int32_t startBlock = 0) {
    Built built{kiln::test::makeTempDir("img") / "image.iso", engine.createVolume(startBlock)};
    built.volume->setVolumeName(engine.string(name).get());
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(built.volume->rootDirectory());
    addTree(root.get(), tree, engine.manager.get());
    buildImage(built.volume.get(), built.image);
    return built;
}

std::vector<unsigned char> block(const fsys::path& image, std::int64_t n, std::size_t size = 2048) {
    std::ifstream in(image, std::ios::binary);
    in.seekg(n * static_cast<std::int64_t>(size));
    std::vector<unsigned char> data(size);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size));
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

std::string text(const std::vector<unsigned char>& bytes, std::size_t at, std::size_t n) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// The modification times of every file and folder below `folder`.
std::map<std::string, std::time_t> mtimes(const fsys::path& folder) {
    std::map<std::string, std::time_t> out;
    for (const auto& entry : fsys::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        out[fsys::relative(entry.path(), folder).string()] = st.st_mtime;
    }
    return out;
}

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (m_old.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

}  // namespace

TEST(IsoImageBuild, JolietImageExtractsToTheSourceTreeWithItsTimes) {
    KILN_REQUIRE_TOOL("osirrox");
    // A zone with a half-hour offset shows that dates keep their quarter-hour offsets.
    ScopedTimeZone zone("Asia/Kolkata");
    const fsys::path tree = makeSampleTree();
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    const Built built = buildFromTree(engine, tree);

    const fsys::path out = kiln::test::makeTempDir("extract") / "x";
    auto extract = runTool({"osirrox", "-indev", built.image.string(), "-extract", "/", out.string()});
    ASSERT_TRUE(extract.ok()) << extract.err;
    auto diff = runTool({"diff", "-r", tree.string(), out.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;
    const auto expected = mtimes(tree);
    const auto actual = mtimes(out);
    ASSERT_EQ(expected.size(), actual.size());
    for (const auto& [path, time] : expected)
        EXPECT_LE(std::abs(static_cast<long>(actual.at(path) - time)), 1) << path;
}

TEST(IsoImageBuild, IsoinfoSeesTheDescriptorsAndBothTrees) {
    KILN_REQUIRE_TOOL("isoinfo");
    const fsys::path tree = makeSampleTree();
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    const Built built = buildFromTree(engine, tree);

    auto info = runTool({"isoinfo", "-d", "-i", built.image.string()});
    ASSERT_TRUE(info.ok()) << info.err;
    EXPECT_NE(info.out.find("Volume id: KILN_SAMPLE"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Application id: CORVANE"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Joliet with UCS level 3 found"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Logical block size is: 2048"), std::string::npos) << info.out;
    const std::uint64_t blocks = fsys::file_size(built.image) / 2048;
    EXPECT_NE(info.out.find("Volume size is: " + std::to_string(blocks)), std::string::npos) << info.out;

    auto joliet = runTool({"isoinfo", "-l", "-J", "-i", built.image.string()});
    ASSERT_TRUE(joliet.ok()) << joliet.err;
    EXPECT_NE(joliet.out.find("A long file name with spaces and more than thirty.text;1"), std::string::npos);
    EXPECT_NE(joliet.out.find("Directory listing of /Docs/Deep/Deeper/Deepest/L5/L6/L7/L8/L9/"), std::string::npos);
    auto iso = runTool({"isoinfo", "-l", "-i", built.image.string()});
    ASSERT_TRUE(iso.ok()) << iso.err;
    EXPECT_NE(iso.out.find("MIXED_CA.DAT;1"), std::string::npos) << iso.out;
    EXPECT_NE(iso.out.find("README.TXT;1"), std::string::npos);
    EXPECT_EQ(iso.err.find("rror"), std::string::npos) << iso.err;
}

TEST(IsoImageBuild, XorrisoReadsTheVolumeAndEveryFile) {
    KILN_REQUIRE_TOOL("xorriso");
    const fsys::path tree = makeSampleTree();
    Engine engine(fs::option::IsoLevel2 | fs::option::Joliet);
    const Built built = buildFromTree(engine, tree, "LEVEL2");
    auto result = runTool({"xorriso", "-indev", built.image.string(), "-pvd_info", "-find", "/", "-type", "f"});
    ASSERT_TRUE(result.ok()) << result.err;
    EXPECT_NE(result.out.find("Volume Id    : LEVEL2"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("App Id       : CORVANE"), std::string::npos) << result.out;
    const auto files = listFolder(tree, false);
    for (const auto& [path, entry] : files) {
        if (!entry.isDirectory) {
            EXPECT_NE(result.out.find("'/" + path + "'"), std::string::npos) << path;
        }
    }
    EXPECT_EQ(result.err.find("FAILURE"), std::string::npos) << result.err;
}

TEST(IsoImageBuild, LaysOutDescriptorsDirectoriesAndPathTables) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    // root -> {B, A}, A -> {Z}, B -> {C}: path table numbers root 1, A 2, B 3, Z 4, C 5.
    auto b = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("B").get()));
    auto a = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("A").get()));
    vexa::CPtr<vexa::IDirectory>::adopt(a->addDirectory(engine.string("Z").get()));
    vexa::CPtr<vexa::IDirectory>::adopt(b->addDirectory(engine.string("C").get()));
    const fsys::path image = kiln::test::makeTempDir("img") / "layout.iso";
    buildImage(volume.get(), image);

    EXPECT_EQ(block(image, 16)[0], 1);
    EXPECT_EQ(block(image, 17)[0], 2);
    EXPECT_EQ(block(image, 18)[0], 255);
    const auto pvd = block(image, 16);
    EXPECT_EQ(fs::iso::get32LE(&pvd[158]), 19u);  // the root's data follow the descriptors
    EXPECT_EQ(text(pvd, 446, 128), std::string(128, ' '));
    EXPECT_EQ(text(pvd, 1, 5), "CD001");

    const auto table = block(image, fs::iso::get32LE(&pvd[140]));
    EXPECT_EQ(fs::iso::get32LE(&pvd[132]), 10u + 4 * 10u);
    const char expected[5] = {'\0', 'A', 'B', 'Z', 'C'};
    const std::uint16_t parents[5] = {1, 1, 1, 2, 3};
    std::size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table[at], 1);
        EXPECT_EQ(static_cast<char>(table[at + 8]), expected[i]) << i;
        EXPECT_EQ(fs::iso::get16LE(&table[at + 6]), parents[i]) << i;
        at += 10;
    }
    const auto typeM = block(image, fs::iso::get32BE(&pvd[148]));
    EXPECT_EQ(fs::iso::get16BE(&typeM[36]), 2);  // Z's parent, big-endian

    const auto svd = block(image, 17);
    EXPECT_EQ(svd[88], 0x25);
    EXPECT_EQ(svd[89], 0x2F);
    EXPECT_EQ(svd[90], 0x45);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(fs::iso::get16BE(&svd[446 + 2 * i]), u' ') << "data preparer, character " << i;
    EXPECT_EQ(fs::iso::get16BE(&svd[574]), u'C');
    EXPECT_EQ(fs::iso::get16BE(&svd[574 + 126]), u' ');
    // The identifiers end where the dates begin: the creation date keeps its digits.
    for (int i = 813; i < 829; ++i)
        ASSERT_TRUE(svd[i] >= '0' && svd[i] <= '9') << "creation date byte " << i;
}

TEST(IsoImageBuild, AnEmptyRootIsOneSectorWithItsDotRecords) {
    for (const std::uint32_t xa : {0u, fs::option::CdXa}) {
        Engine engine(fs::option::IsoLevel1 | xa);
        auto volume = engine.createVolume();
        ASSERT_TRUE(volume->build(0));
        auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
        const auto data = readAll(image.get());
        const std::size_t sector = xa ? 2336 : 2048;
        const std::size_t user = xa ? 8 : 0;
        const unsigned char* pvd = &data[16 * sector + user];
        const std::uint32_t rootBlock = fs::iso::get32LE(pvd + 158);
        EXPECT_EQ(fs::iso::get32LE(pvd + 166), 2048u);
        EXPECT_EQ(fs::iso::get32LE(pvd + 132), 10u);
        const unsigned char* rootData = &data[rootBlock * sector + user];
        EXPECT_EQ(rootData[0], xa ? 48 : 34);
        EXPECT_EQ(rootData[rootData[0]], xa ? 48 : 34);
        EXPECT_EQ(fs::iso::get32LE(rootData + rootData[0] + 2), rootBlock);  // ".." is the root itself
        EXPECT_EQ(rootData[2 * rootData[0]], 0);
        EXPECT_EQ(data.size() % sector, 0u);
    }
}

TEST(IsoImageBuild, RecordsNeverCrossSectorBoundaries) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    // 12-character identifiers make 46-byte records: 43 of them after the dot records pass 2048.
    for (int i = 0; i < 100; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "F%07d.TXT", i);
        auto stream = memoryStream(engine.manager.get(), "x");
        vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string(name).get(), stream.get()));
    }
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const auto data = readAll(image.get());
    const std::uint32_t rootBlock = fs::iso::get32LE(&data[16 * 2048 + 158]);
    const std::uint32_t rootSize = fs::iso::get32LE(&data[16 * 2048 + 166]);
    EXPECT_EQ(rootSize, 3u * 2048u);
    int records = 0;
    for (std::uint32_t sector = 0; sector < rootSize / 2048; ++sector) {
        std::size_t at = (rootBlock + sector) * 2048;
        const std::size_t end = at + 2048;
        while (at < end && data[at] != 0) {
            ASSERT_LE(at + data[at], end);
            ++records;
            at += data[at];
        }
    }
    EXPECT_EQ(records, 102);
}

TEST(IsoImageBuild, ElToritoBootImageAndCatalogAreWhereTheReaderExpectsThem) {
    KILN_REQUIRE_TOOL("xorriso");
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("file.txt").get(), memoryStream(engine.manager.get(), "hello").get()));
    // A boot image that already carries a consistent (empty) boot information table.
    auto bootImage = memoryStream(engine.manager.get(), std::string(4 * 2048, '\0'));
    vexa::CBootEntry::Settings settings;
    settings.mediaType = 0;
    settings.platform = 0;
    settings.loadSegment = 0x7C0;
    settings.sectorCount = 4;
    auto entry = vexa::CPtr<vexa::IBootEntry>::adopt(vexa::CBootEntry::create(settings, engine.string("KILN BOOT").get()));
    ASSERT_TRUE(volume->setBootEntry(entry.get()));
    ASSERT_TRUE(volume->setBootImage(bootImage.get()));
    const fsys::path image = kiln::test::makeTempDir("img") / "boot.iso";
    buildImage(volume.get(), image);

    EXPECT_EQ(block(image, 16)[0], 1);
    const auto bootRecord = block(image, 17);
    EXPECT_EQ(bootRecord[0], 0);
    EXPECT_EQ(text(bootRecord, 7, 23), "EL TORITO SPECIFICATION");
    EXPECT_EQ(fs::iso::get32LE(&bootRecord[71]), 20u);
    EXPECT_EQ(block(image, 18)[0], 2);
    EXPECT_EQ(block(image, 19)[0], 255);
    const auto patched = block(image, 258);
    EXPECT_EQ(fs::iso::get32LE(&patched[8]), 16u);
    EXPECT_EQ(fs::iso::get32LE(&patched[12]), 258u);
    EXPECT_EQ(fs::iso::get32LE(&patched[16]), 4u * 2048u);
    EXPECT_TRUE(engine.context->hasCode(79));

    auto report = runTool({"xorriso", "-indev", image.string(), "-report_el_torito", "plain"});
    ASSERT_TRUE(report.ok()) << report.err;
    EXPECT_NE(report.out.find("El Torito catalog  : 20  1"), std::string::npos) << report.out;
    EXPECT_NE(report.out.find("El Torito boot img :   1  BIOS  y   none  0x07c0  0x00      4         258"),
              std::string::npos)
        << report.out;
    KILN_REQUIRE_TOOL("isoinfo");
    auto info = runTool({"isoinfo", "-d", "-i", image.string()});
    EXPECT_NE(info.out.find("ID 'KILN BOOT'"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Arch 0 (x86)"), std::string::npos) << info.out;
}

TEST(IsoImageBuild, BootImagesWithoutAConsistentTableAreWrittenUnchanged) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    std::string bytes(2048, 'B');
    bytes[30] = 1;  // not a table: reserved bytes neither zero nor placeholders
    auto bootImage = memoryStream(engine.manager.get(), bytes);
    auto entry = vexa::CPtr<vexa::IBootEntry>::adopt(vexa::CBootEntry::create({}));
    volume->setBootEntry(entry.get());
    volume->setBootImage(bootImage.get());
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const auto data = readAll(image.get());
    EXPECT_EQ(std::string(data.begin() + 258 * 2048, data.begin() + 259 * 2048), bytes);
    ASSERT_TRUE(engine.context->hasCode(79));
    for (const auto& m : engine.context->messages()) {
        if (m.code == 79) {
            EXPECT_EQ(std::get<std::int64_t>(m.parameters.at("MKISOFS")), 0);
        }
    }
    // A bootable volume without Joliet: primary, boot record, terminator.
    EXPECT_EQ(data[16 * 2048], 1);
    EXPECT_EQ(data[17 * 2048], 0);
    EXPECT_EQ(data[18 * 2048], 255);
}

TEST(IsoImageBuild, CdXaImagesCarryModeTwoSectorsAndXaAttributes) {
    KILN_REQUIRE_TOOL("iso-info");
    KILN_REQUIRE_TOOL("cd-info");
    Engine engine(fs::option::IsoLevel1 | fs::option::CdXa);
    auto volume = engine.createVolume();
    volume->setVolumeName(engine.string("XADISC").get());
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto xaRoot = vexa::CPtr<vexa::IXADirectory>::adopt(vexa::query<vexa::IXADirectory>(root.get(), vexa::iid::XADirectory));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("data.txt").get(), memoryStream(engine.manager.get(), "plain data").get()));
    vexa::CPtr<vexa::IFile>::adopt(xaRoot->addXAFile(engine.string("video.dat").get(),
                                                     memoryStream(engine.manager.get(), std::string(5000, 'v')).get(), 0x102, 3));
    vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("sub").get()));
    const fsys::path dir = kiln::test::makeTempDir("xa");
    const fsys::path raw = dir / "image.bin";
    buildImage(volume.get(), raw);
    ASSERT_EQ(fsys::file_size(raw) % 2336, 0u);

    // As a disc: every sector gets its sync pattern and mode 2 header in front.
    {
        std::ifstream in(raw, std::ios::binary);
        std::ofstream out(dir / "disc.bin", std::ios::binary);
        std::vector<char> sector(2336);
        for (int lba = 150; in.read(sector.data(), 2336); ++lba) {
            auto bcd = [](int v) { return static_cast<char>(((v / 10) << 4) | (v % 10)); };
            const char header[16] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0,
                                     bcd(lba / 4500), bcd(lba / 75 % 60), bcd(lba % 75), 2};
            out.write(header, 16);
            out.write(sector.data(), 2336);
        }
        std::ofstream(dir / "disc.cue") << "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE2/2352\n    INDEX 01 00:00:00\n";
    }
    auto disc = runTool({"cd-info", "--no-header", "--no-device-info", "--cue-file", "disc.cue", "--iso9660"}, std::nullopt, dir);
    EXPECT_NE(disc.out.find("CD-ROM with CD-RTOS and ISO 9660 filesystem"), std::string::npos) << disc.out << disc.err;
    EXPECT_NE(disc.out.find("System     : CD-RTOS CD-BRIDGE"), std::string::npos) << disc.out;
    EXPECT_NE(disc.out.find("5000 Dec"), std::string::npos) << disc.out;
    EXPECT_NE(disc.out.find("video.dat"), std::string::npos) << disc.out;

    // iso-info reads 2048-byte images: the form 1 user data of every sector.
    {
        std::ifstream in(raw, std::ios::binary);
        std::ofstream out(dir / "user.iso", std::ios::binary);
        std::vector<char> sector(2336);
        while (in.read(sector.data(), 2336))
            out.write(sector.data() + 8, 2048);
    }
    auto listing = runTool({"iso-info", "--no-header", "-l", "-i", (dir / "user.iso").string()});
    ASSERT_TRUE(listing.ok()) << listing.err;
    EXPECT_NE(listing.out.find("d---1xrxrxr 0 0 [fn 00]"), std::string::npos) << listing.out;
    EXPECT_NE(listing.out.find("----1xrxrxr 0 0 [fn 00]"), std::string::npos) << listing.out;
    const auto video = listing.out.find("video.dat");
    ASSERT_NE(video, std::string::npos) << listing.out;
    const std::string line = listing.out.substr(listing.out.rfind('\n', video) + 1, video - listing.out.rfind('\n', video));
    EXPECT_NE(line.find("---2-xrxrxr 0 0 [fn 03]"), std::string::npos) << line;
    EXPECT_NE(line.find("5000)"), std::string::npos) << line;  // its form 2 sectors hold 6972 bytes
}

namespace {
// A stream of zeros in which each marker offset holds its own value as 8 little-endian bytes, so
// that a byte read from the wrong place of a file shows which place it came from.
class MarkerStream final : public vexa::CInterface_Impl<vexa::IReadStream, vexa::iid::ReadStream> {
public:
    MarkerStream(std::uint64_t size, std::vector<std::uint64_t> markers) : m_size(size), m_markers(std::move(markers)) {}
    std::uint32_t read(void* buffer, std::uint32_t length) override {
        const std::uint64_t n = std::min<std::uint64_t>(length, m_size - m_position);
        auto* out = static_cast<unsigned char*>(buffer);
        std::memset(out, 0, static_cast<std::size_t>(n));
        for (std::uint64_t marker : m_markers)
            for (int i = 0; i < 8; ++i)
                if (marker + i >= m_position && marker + i < m_position + n)
                    out[marker + i - m_position] = static_cast<unsigned char>(marker >> (8 * i));
        m_position += n;
        return static_cast<std::uint32_t>(n);
    }
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return read(buffer, length); }
    bool isAtEnd() override { return m_position >= m_size; }
    bool hasFailed() override { return false; }
    std::uint64_t getPosition() override { return m_position; }
    std::int64_t reserved1(std::int64_t) override { return 0; }
    bool readExact(void* buffer, std::uint32_t length) override { return read(buffer, length) == length; }
    bool skip(std::uint64_t length) override {
        if (length > m_size - m_position)
            return false;
        m_position += length;
        return true;
    }
    std::uint64_t getSize() override { return m_size; }
    bool rewind() override {
        m_position = 0;
        return true;
    }
    std::int64_t reserved2(std::int64_t) override { return 0; }

private:
    std::uint64_t m_size;
    std::vector<std::uint64_t> m_markers;
    std::uint64_t m_position = 0;
};
}  // namespace

TEST(IsoImageBuild, FilesOfFourGibibytesGetMultiExtentRecords) {
    KILN_REQUIRE_TOOL("xorriso");
    KILN_REQUIRE_TOOL("isoinfo");
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    const std::uint64_t big = (std::uint64_t{1} << 32) + 12345;
    // Markers at the start, at both sides of the first extent's end, and at the very end.
    const std::uint64_t extentEnd = fs::kMaxExtentBytes;
    const std::vector<std::uint64_t> markers = {0, 2048, extentEnd - 8, extentEnd, extentEnd + 2048, big - 8};
    auto content = vexa::CPtr<vexa::IReadStream>::adopt(new MarkerStream(big, markers));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("big.bin").get(), content.get()));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("after.txt").get(), memoryStream(engine.manager.get(), "after").get()));
    ASSERT_TRUE(volume->build(0));
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const fsys::path image = kiln::test::makeTempDir("img") / "big.iso";
    ASSERT_EQ(vexa::writeStreamToFile(stream.get(), image.string(), true), "");

    auto sizes = runTool({"xorriso", "-indev", image.string(), "-find", "/", "-type", "f", "-exec", "lsdl"});
    ASSERT_TRUE(sizes.ok()) << sizes.err;
    EXPECT_NE(sizes.out.find(std::to_string(big)), std::string::npos) << sizes.out;
    auto extents = runTool({"xorriso", "-indev", image.string(), "-find", "/big.bin", "-exec", "report_lba"});
    ASSERT_TRUE(extents.ok()) << extents.err;
    EXPECT_NE(extents.out.find("File data lba:  0 ,"), std::string::npos) << extents.out;
    EXPECT_NE(extents.out.find("File data lba:  1 ,"), std::string::npos) << extents.out;
    // Each marker is where it belongs, as xorriso reads the file across its extents.
    const fsys::path cut = kiln::test::makeTempDir("cut") / "piece";
    for (std::uint64_t marker : markers) {
        fsys::remove(cut);
        auto piece = runTool({"xorriso", "-osirrox", "on", "-indev", image.string(), "-extract_cut", "/big.bin",
                              std::to_string(marker), "8", cut.string()});
        ASSERT_TRUE(piece.ok()) << piece.err;
        const auto bytes = kiln::test::readFile(cut);
        ASSERT_EQ(bytes.size(), 8u);
        std::uint64_t value = 0;
        for (int i = 7; i >= 0; --i)
            value = (value << 8) | bytes[static_cast<std::size_t>(i)];
        EXPECT_EQ(value, marker);
    }

    // Our reader sees one file of the full size with its content after it intact.
    auto opened = engine.openImage(image);
    ASSERT_TRUE(opened) << engine.context->describeAll();
    auto openedRoot = vexa::CPtr<vexa::IDirectory>::adopt(opened->rootDirectory());
    const auto listing = listVolume(openedRoot.get(), false);
    EXPECT_EQ(listing.at("big.bin").size, big);
    EXPECT_EQ(listing.at("after.txt").size, 5u);
    EXPECT_EQ(listing.size(), 2u);
}

TEST(IsoImageBuild, SessionsAfterTheFirstAddressBlocksAbsolutely) {
    KILN_REQUIRE_TOOL("xorriso");
    const fsys::path tree = makeSampleTree();
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto medium = memoryStream(engine.manager.get(), std::string(1000 * 2048, '\0'));
    auto blank = vexa::CPtr<vexa::ISession>::adopt(vexa::CImageSession::create(medium.get(), 1000, false));
    auto created = vexa::CPtr<vexa::IISOVolume>::adopt(engine.filesystem->createSessionVolume(blank.get(), engine.context.get()));
    ASSERT_TRUE(created);
    auto volume = vexa::CPtr<fs::CISOVolume>::adopt(vexa::query<fs::CISOVolume>(created.get(), fs::privateid::Volume));
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    addTree(root.get(), tree, engine.manager.get());
    ASSERT_TRUE(volume->build(0));
    auto session = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const auto data = readAll(session.get());

    // A medium with nothing in its first 1000 blocks but the new session's descriptors copied to
    // block 16, as a drive without real sessions keeps them.
    const fsys::path image = kiln::test::makeTempDir("img") / "second.iso";
    {
        std::ofstream out(image, std::ios::binary);
        std::vector<char> head(1000 * 2048, 0);
        std::copy(data.begin() + 16 * 2048, data.begin() + 20 * 2048, head.begin() + 16 * 2048);
        out.write(head.data(), static_cast<std::streamsize>(head.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    const std::uint32_t volumeSpace = fs::iso::get32LE(&data[16 * 2048 + 80]);
    EXPECT_EQ(volumeSpace, 1000u + data.size() / 2048);

    const fsys::path out = kiln::test::makeTempDir("extract") / "x";
    auto extract = runTool({"osirrox", "-indev", image.string(), "-extract", "/", out.string()});
    ASSERT_TRUE(extract.ok()) << extract.err;
    auto diff = runTool({"diff", "-r", tree.string(), out.string()});
    EXPECT_TRUE(diff.ok()) << diff.out << diff.err;
}

TEST(IsoImageBuild, DvdVideoFilesArePlacedInPlayerOrder) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto videoTs = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("video_ts").get()));
    const std::vector<std::string> listed = {"VTS_01_1.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VIDEO_TS.VOB",
                                             "VTS_01_BUP.X", "VTS_01_0.BUP", "VIDEO_TS.IFO", "VTS_01_0.VOB"};
    for (const auto& name : listed)
        vexa::CPtr<vexa::IFile>::adopt(videoTs->addFile(engine.string(name).get(),
                                                       memoryStream(engine.manager.get(), std::string(3000, name[5])).get()));
    ASSERT_TRUE(volume->build(0));
    std::map<std::int32_t, std::string> byBlock;
    auto folder = vexa::CPtr<fs::CISODirectory>::adopt(vexa::query<fs::CISODirectory>(videoTs.get(), fs::privateid::Directory));
    for (const auto& child : folder->children()) {
        auto* file = static_cast<fs::CISOFile*>(child.get());
        byBlock[file->getLocation()] = toUtf8(file->name());
    }
    std::vector<std::string> order;
    std::int32_t previous = -1;
    for (const auto& [blockNumber, name] : byBlock) {
        if (previous != -1) {
            EXPECT_EQ(blockNumber, previous + 2) << name;  // contiguous: 3000 bytes take 2 blocks
        }
        previous = blockNumber;
        order.push_back(name);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                                               "VTS_01_0.VOB", "VTS_01_1.VOB", "VTS_01_0.BUP", "VTS_01_BUP.X"}));
}

TEST(IsoImageBuild, TheDvdVideoLayoutOptionRefusesARootVideoFolder) {
    Engine engine(fs::option::IsoLevel1 | fs::option::DvdVideoLayout);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto videoTs = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("VIDEO_TS").get()));
    vexa::CPtr<vexa::IFile>::adopt(videoTs->addFile(engine.string("VIDEO_TS.IFO").get(), memoryStream(engine.manager.get(), "i").get()));
    EXPECT_FALSE(volume->build(0));
    EXPECT_TRUE(engine.context->hasCode(-106));
    EXPECT_FALSE(volume->isSealed());
}

TEST(IsoImageBuild, ACancelledBuildLeavesTheVolumeOpen) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume();
    int checks = 0;
    engine.context->setCancelCheck([&](std::int32_t) { return ++checks == 3; });
    EXPECT_FALSE(volume->build(0));
    EXPECT_FALSE(volume->isSealed());
    EXPECT_FALSE(volume->isBuilding());
    EXPECT_EQ(vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream()), nullptr);
    engine.context->setCancelCheck(nullptr);
    EXPECT_TRUE(volume->build(0));
}

TEST(IsoImageBuild, ALooseFileInTheWayFailsTheBuildAndLeavesTheVolumeOpen) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto stream = memoryStream(engine.manager.get(), "loose");
    // A loose file where the descriptors go.
    auto loose = vexa::CPtr<vexa::IFile>::adopt(volume->createLooseFile(engine.string("x").get(), 17, stream.get()));
    EXPECT_FALSE(volume->build(0));
    EXPECT_FALSE(volume->isSealed());
    volume->removeLooseFile(loose.get());
    EXPECT_TRUE(volume->build(0));
}

TEST(IsoImageBuild, AnImageBeyondTheLastBlockNumberIsRefusedWithItsMessage) {
    Engine engine(fs::option::IsoLevel1);
    auto volume = engine.createVolume(INT32_MAX - 20);
    EXPECT_FALSE(volume->build(0));
    EXPECT_TRUE(engine.context->hasCode(fs::msgcode::PlacementRefused)) << engine.context->describeAll();
    EXPECT_EQ(vexa::lastError(), fs::msgcode::PlacementRefused);
    EXPECT_FALSE(volume->isSealed());
}

TEST(IsoImageBuild, TheImageStaysReadableAfterTheVolumeIsGone) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    vexa::CPtr<vexa::IReadStream> image;
    std::vector<unsigned char> whileAlive;
    {
        auto volume = engine.createVolume();
        auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
        auto sub = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string("sub").get()));
        vexa::CPtr<vexa::IFile>::adopt(sub->addFile(engine.string("f.txt").get(), memoryStream(engine.manager.get(), "content").get()));
        ASSERT_TRUE(volume->build(0));
        image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
        whileAlive = readAll(image.get());
        ASSERT_TRUE(volume->reset());
    }
    EXPECT_EQ(readAll(image.get()), whileAlive);
}

TEST(IsoImageBuild, AFileThatShrinksMakesTheImageFailNamingIt) {
    Engine engine(fs::option::IsoLevel1);
    const fsys::path dir = kiln::test::makeTempDir("shrink");
    writePatternFile(dir / "victim.bin", 10000, 1);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open((dir / "victim.bin").string()));
    vexa::CPtr<vexa::IFile>::adopt(root->addFile(engine.string("victim.bin").get(), stream.get()));
    ASSERT_TRUE(volume->build(0));
    fsys::resize_file(dir / "victim.bin", 100);
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const std::string failure = vexa::writeStreamToFile(image.get(), (dir / "out.iso").string());
    EXPECT_NE(failure, "");
    EXPECT_FALSE(fsys::exists(dir / "out.iso"));
    ASSERT_TRUE(engine.context->hasCode(vexa::code::SourceFileUnreadable)) << engine.context->describeAll();
    EXPECT_NE(engine.context->describeAll().find("victim.bin"), std::string::npos);
}

TEST(IsoImageBuild, JolietNamesBeyondTheBasicPlaneReadBack) {
    Engine engine(fs::option::IsoLevel1 | fs::option::Joliet);
    auto volume = engine.createVolume();
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    const std::string disc = "\xf0\x9f\x93\x80";  // U+1F4C0
    const std::string folder = "music " + disc;
    const std::string file = disc + " track.txt";
    const std::string cut = std::string(59, 'a') + disc + ".txt";  // the pair would straddle the cut
    auto sub = vexa::CPtr<vexa::IDirectory>::adopt(root->addDirectory(engine.string(folder).get()));
    vexa::CPtr<vexa::IFile>::adopt(sub->addFile(engine.string(file).get(), memoryStream(engine.manager.get(), "one").get()));
    vexa::CPtr<vexa::IFile>::adopt(sub->addFile(engine.string(cut).get(), memoryStream(engine.manager.get(), "two").get()));
    ASSERT_TRUE(volume->build(0));
    auto image = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    auto opened = engine.openStream(image.get());
    ASSERT_TRUE(opened) << engine.context->describeAll();
    auto openedRoot = vexa::CPtr<vexa::IDirectory>::adopt(opened->rootDirectory());
    std::vector<std::string> names;
    for (const auto& [path, entry] : listVolume(openedRoot.get(), true))
        names.push_back(path);
    EXPECT_EQ(names, (std::vector<std::string>{folder, folder + "/" + std::string(59, 'a') + ".txt", folder + "/" + file}));
}
