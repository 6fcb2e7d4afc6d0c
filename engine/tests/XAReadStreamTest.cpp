// CD-XA read streams: subheaders, user data and padding of each 2336-byte sector.
#include "IsoTestSupport.h"

#include "fs/CXAReadStream.h"
#include "testsupport/TempHome.h"
#include "vexa/CFileReadStream.h"

#include <gtest/gtest.h>

using namespace enginetest;

namespace {

std::string pattern(std::size_t size) {
    std::string data(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>(i * 7 + 1);
    return data;
}

vexa::CPtr<vexa::IReadStream> xa(Engine& engine, const std::string& data, std::int32_t flags, std::int32_t fileNumber = 0) {
    auto source = memoryStream(engine.manager.get(), data);
    return vexa::CPtr<vexa::IReadStream>::adopt(fs::CXAReadStream::create(source.get(), flags, fileNumber));
}

TEST(XAReadStream, AnEmptySourceGivesNoSectors) {
    Engine engine(0);
    EXPECT_EQ(xa(engine, "", 0x104)->getSize(), 0u);
}

TEST(XAReadStream, WritesSubheaderDataAndPaddingOfAFormOneSector) {
    Engine engine(0);
    const std::string data = pattern(2048);
    auto stream = xa(engine, data, 0x104);
    ASSERT_EQ(stream->getSize(), 2336u);
    const auto sector = readAll(stream.get());
    const std::vector<unsigned char> header{0, 0, 0x89, 0, 0, 0, 0x89, 0};
    EXPECT_EQ(std::vector<unsigned char>(sector.begin(), sector.begin() + 8), header);
    EXPECT_EQ(std::string(sector.begin() + 8, sector.begin() + 2056), data);
    EXPECT_EQ(std::vector<unsigned char>(sector.begin() + 2056, sector.end()), std::vector<unsigned char>(280, 0));
}

TEST(XAReadStream, MarksTheLastSectorByFlags) {
    Engine engine(0);
    const struct {
        std::int32_t flags;
        unsigned char submode;
    } cases[] = {{0x10C, 0x09}, {0x100, 0x88}, {0x104, 0x89}, {0x108, 0x08}};
    for (const auto& c : cases) {
        const auto sector = readAll(xa(engine, pattern(100), c.flags).get());
        EXPECT_EQ(sector[2], c.submode) << std::hex << c.flags;
        EXPECT_EQ(sector[6], c.submode) << std::hex << c.flags;
    }
}

TEST(XAReadStream, FormTwoSectorsHold2324BytesAndMarkOnlyTheLast) {
    Engine engine(0);
    const std::string data = pattern(2325);
    auto stream = xa(engine, data, 0x102, 3);
    ASSERT_EQ(stream->getSize(), 4672u);
    const auto sectors = readAll(stream.get());
    EXPECT_EQ(sectors[0], 3);  // file number
    EXPECT_EQ(sectors[2], 0x28);
    EXPECT_EQ(sectors[2336 + 2], 0xA8);
    EXPECT_EQ(sectors[2336 + 6], 0xA8);
    EXPECT_EQ(sectors[2336 + 8], static_cast<unsigned char>(data[2324]));
    for (std::size_t i = 2336 + 9; i < 4672; ++i)
        ASSERT_EQ(sectors[i], 0) << i;
}

TEST(XAReadStream, ReadsAcrossTheSubheaderBoundary) {
    Engine engine(0);
    const std::string data = pattern(2048);
    auto stream = xa(engine, data, 0x104);
    ASSERT_TRUE(stream->skip(6));
    unsigned char three[3];
    ASSERT_EQ(stream->read(three, 3), 3u);
    EXPECT_EQ(three[0], 0x89);
    EXPECT_EQ(three[1], 0);
    EXPECT_EQ(three[2], static_cast<unsigned char>(data[0]));
}

TEST(XAReadStream, RefusesToReadOrSkipPastTheEnd) {
    Engine engine(0);
    auto stream = xa(engine, pattern(10), 0x104);
    std::vector<unsigned char> buffer(4000);
    EXPECT_FALSE(stream->readExact(buffer.data(), 2337));
    EXPECT_EQ(stream->getPosition(), 0u);
    EXPECT_FALSE(stream->skip(2337));
    EXPECT_EQ(stream->getPosition(), 0u);
}

TEST(XAReadStream, SkipsWholeSectorsAndPartOfTheNext) {
    Engine engine(0);
    auto source = memoryStream(engine.manager.get(), pattern(5000));
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(fs::CXAReadStream::create(source.get(), 0x100, 0));
    ASSERT_TRUE(stream->skip(5000));
    EXPECT_EQ(stream->getPosition(), 5000u);
    EXPECT_EQ(source->getPosition(), 2048u + 2048u + 320u);
}

TEST(XAReadStream, ASourceThatFailsHalfWayMarksTheStreamFailed) {
    Engine engine(0);
    const std::filesystem::path file = kiln::test::makeTempDir("xa") / "shrinks.bin";
    writePatternFile(file, 4096, 9);
    auto source = vexa::CPtr<vexa::IReadStream>::adopt(vexa::CFileReadStream::open(file.string()));
    std::filesystem::resize_file(file, 2048);  // the file shrinks after it was added
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(fs::CXAReadStream::create(source.get(), 0x100, 0));
    ASSERT_EQ(stream->getSize(), 2u * 2336u);
    std::vector<unsigned char> buffer(2336);
    EXPECT_EQ(stream->read(buffer.data(), 2336), 2336u);
    EXPECT_EQ(stream->read(buffer.data(), 2336), 0u);
    EXPECT_TRUE(stream->hasFailed());
    EXPECT_TRUE(stream->isAtEnd());
}

}  // namespace
