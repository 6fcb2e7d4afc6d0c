// The chunk layer: header and trailer helpers, and the chunk reader's checks on damaged input.
#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CChunkReaderStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace crvarc {

// A seekable stream over bytes in memory.
class CBytesPartStream : public IPartStream {
public:
    explicit CBytesPartStream(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
    std::size_t read(void* buffer, std::size_t count) override {
        const std::size_t n = std::min(count, bytes_.size() - position_);
        if (buffer)
            std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    std::uint64_t skip(std::uint64_t count) override { return read(nullptr, static_cast<std::size_t>(count)); }
    bool isEndOfPart() override { return position_ == bytes_.size(); }
    std::uint64_t getPartLength() override { return bytes_.size(); }
    std::uint64_t getPartPosition() override { return position_; }
    bool canSeek() override { return true; }
    void seek(std::uint64_t position) override { position_ = static_cast<std::size_t>(position); }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

namespace {

std::vector<std::uint8_t> chunk(const char* id, const std::string& content, std::uint64_t headerLength,
                                std::uint64_t trailerLength) {
    std::vector<std::uint8_t> bytes(36 + content.size());
    writeChunkHeader(bytes.data(), id, headerLength);
    std::memcpy(bytes.data() + 16, content.data(), content.size());
    writeChunkTrailer(bytes.data() + 16 + content.size(), id, trailerLength,
                      crc32Update(0, content.data(), content.size()));
    return bytes;
}

int codeOf(const std::function<void()>& action, std::string* message = nullptr) {
    try {
        action();
    } catch (const CError& e) {
        if (message)
            *message = e.getMessage();
        return e.getCode();
    }
    return -1;
}

TEST(CChunkReader, ReadsAChunkAndChecksItsTrailerAtTheLastByte) {
    CBytesPartStream source(chunk("TEST", "hello", 5, 5));
    CChunkReader reader(&source);
    ASSERT_TRUE(reader.openChunk());
    EXPECT_STREQ(reader.getId(), "TEST");
    char text[5];
    reader.read(text, 5);
    EXPECT_TRUE(reader.isTrailerChecked());
    EXPECT_EQ(std::string(text, 5), "hello");
    EXPECT_FALSE(reader.openChunk());
}

TEST(CChunkReader, RefusesDamageWithItsCodeAndText) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int code;
        const char* message;
    };
    auto flipped = [](std::vector<std::uint8_t> b, std::size_t at) {
        b[at] ^= 0x40;
        return b;
    };
    const std::vector<std::uint8_t> whole = chunk("TEST", "hello", 5, 5);
    std::vector<std::uint8_t> unknownMarked = chunk("TEST", "hello", ~0ull, 5);
    std::vector<std::uint8_t> negative = chunk("TEST", "", 0, 0);
    writeChunkHeader(negative.data(), "TEST", 0x8000000000000000ull);
    const std::vector<Case> cases = {
        {"a few bytes", {1, 2, 3}, 4, "CChunkReader: Unexpected end of chunk header."},
        {"negative length", negative, 5, "CChunkReader: Invalid chunk content length."},
        {"header bit", flipped(chunk("TEST", "hello", 5, 5), 5), 5, "CChunkReader: Chunk header CRC check failed."},
        {"content bit", flipped(chunk("TEST", "hello", 5, 5), 17), 5, "CFilterStream: Chunk contents CRC check failed."},
        {"trailer bit", flipped(chunk("TEST", "hello", 5, 5), 31), 5, "CChunkReader: Chunk trailer CRC check failed."},
        {"trailer length", chunk("TEST", "hello", 5, 6), 5,
         "CChunkReader: invalid chunk content length in chunk trailer."},
        {"truncated", std::vector<std::uint8_t>(whole.begin(), whole.end() - 3),
         4, "CChunkReader: Unexpected end of chunk trailer."},
    };
    for (const auto& c : cases) {
        CBytesPartStream source(c.bytes);
        CChunkReader reader(&source);
        std::string message;
        const int code = codeOf(
            [&] {
                reader.openChunk();
                char text[5];
                reader.read(text, 5);
            },
            &message);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }
    // A chunk of unknown length accepts any trailer length, once its reader closes it.
    CBytesPartStream source(unknownMarked);
    CChunkReader reader(&source);
    ASSERT_TRUE(reader.openChunk());
    char text[5];
    reader.read(text, 5);
    EXPECT_NO_THROW(reader.closeChunk());
}

TEST(CChunkReader, SkippingBySeekDisablesOnlyTheContentCheck) {
    auto bytes = chunk("TEST", "0123456789", 10, 10);
    bytes[16] ^= 1;  // damage a content byte that is passed over
    CBytesPartStream source(bytes);
    CChunkReader reader(&source);
    ASSERT_TRUE(reader.openChunk());
    reader.seek(5);
    char tail[5];
    EXPECT_NO_THROW(reader.read(tail, 5));
    EXPECT_TRUE(reader.isTrailerChecked());

    auto headerDamaged = chunk("TEST", "0123456789", 10, 10);
    headerDamaged[30 + 10] ^= 1;  // the trailer's CRC field
    CBytesPartStream second(headerDamaged);
    CChunkReader again(&second);
    ASSERT_TRUE(again.openChunk());
    again.seek(5);
    EXPECT_EQ(codeOf([&] { again.read(tail, 5); }), 5);
}

TEST(CChunkReader, StringLengthsAreBelievedOnlyAsFarAsBytesArrive) {
    std::string content(4, '\0');
    writeU32(reinterpret_cast<std::uint8_t*>(content.data()), 0x80000000u);
    CBytesPartStream huge(chunk("TEST", content, ~0ull, 4));
    CChunkReader reader(&huge);
    ASSERT_TRUE(reader.openChunk());
    std::string message;
    EXPECT_EQ(codeOf([&] { reader.readString(); }, &message), 5);
    EXPECT_EQ(message, "CChunkReader: Invalid string length.");

    writeU32(reinterpret_cast<std::uint8_t*>(content.data()), 0x7FFFFFF0u);
    CBytesPartStream longer(chunk("TEST", content + "abc", ~0ull, 4));
    CChunkReader second(&longer);
    ASSERT_TRUE(second.openChunk());
    EXPECT_EQ(codeOf([&] { second.readString(); }), 4);
}

TEST(CChunkReader, FindsChunksBackwardsAtThePartsEdges) {
    const auto only = chunk("ARGI", "", 0, 0);
    ASSERT_EQ(only.size(), 36u);
    CBytesPartStream exact(only);
    CChunkReader reader(&exact);
    EXPECT_EQ(reader.findChunkBackwards("ARGI"), 1);
    EXPECT_EQ(exact.getPartPosition(), 0u);

    CBytesPartStream shorter(std::vector<std::uint8_t>(only.begin(), only.begin() + 35));
    CChunkReader none(&shorter);
    EXPECT_EQ(none.findChunkBackwards("ARGI"), 0);

    auto two = chunk("ARCH", "header", 6, 6);
    const auto second = chunk("ARCT", "trailer", 7, 7);
    two.insert(two.end(), second.begin(), second.end());
    CBytesPartStream both(two);
    CChunkReader walker(&both);
    EXPECT_EQ(walker.findChunkBackwards("ARCH"), 1);
    EXPECT_EQ(both.getPartPosition(), 0u);
    EXPECT_EQ(walker.findChunkBackwards("NONE"), 0);
}

TEST(CChunkReaderStream, PresentsTheContentOfTheOpenChunk) {
    CBytesPartStream source(chunk("TEST", "abcdef", 6, 6));
    CChunkReader reader(&source);
    ASSERT_TRUE(reader.openChunk());
    CChunkReaderStream content(&reader);
    char text[10];
    EXPECT_EQ(content.read(text, 4), 4u);
    EXPECT_EQ(content.read(text, 10), 2u);
    EXPECT_TRUE(content.isEndOfPart());
    EXPECT_TRUE(reader.isTrailerChecked());
}

}  // namespace
}  // namespace crvarc
