// The peekable input stream: look-ahead, reads after peeks, bounded search.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CPeekableInStream.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

P<CPeekableInStream> overABCDEF() {
    return create<CPeekableInStream>(P<IInStream>(streamOf("ABCDEF")));
}

std::string peek(CPeekableInStream& stream, int32_t n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    bytes.resize(static_cast<size_t>(stream.peek(bytes.data(), n)));
    return bytes;
}

std::string read(CPeekableInStream& stream, int32_t n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    bytes.resize(static_cast<size_t>(stream.read(bytes.data(), n)));
    return bytes;
}

int64_t find(CPeekableInStream& stream, const std::string& pattern, int32_t n, ISignal* stop = nullptr) {
    P<CMemoryBlock> block = create<CMemoryBlock>(static_cast<int32_t>(pattern.size()), pattern.data());
    return stream.find(*block, n, stop);
}

}  // namespace

TEST(CPeekableInStream, PeekedBytesAreReadAgain) {
    P<CPeekableInStream> stream = overABCDEF();
    EXPECT_EQ(peek(*stream, 2), "AB");
    EXPECT_EQ(stream->getReadPosition(), 2);
    EXPECT_EQ(read(*stream, 3), "ABC");
    EXPECT_EQ(stream->getPosition(), 3);
    EXPECT_EQ(read(*stream, 10), "DEF");
    EXPECT_TRUE(stream->isEndOfStream());
}

TEST(CPeekableInStream, ConsecutivePeeksSeeConsecutiveBytes) {
    P<CPeekableInStream> stream = overABCDEF();
    EXPECT_EQ(peek(*stream, 2), "AB");
    EXPECT_EQ(peek(*stream, 4), "CDEF");
    EXPECT_EQ(read(*stream, 6), "ABCDEF");

    P<CPeekableInStream> restored = overABCDEF();
    EXPECT_EQ(peek(*restored, 2), "AB");
    restored->restorePeeked();
    EXPECT_EQ(peek(*restored, 4), "ABCD");
    EXPECT_EQ(restored->getPosition(), 0);
}

TEST(CPeekableInStream, PeekPastTheEndIsShort) {
    P<CPeekableInStream> stream = overABCDEF();
    EXPECT_EQ(peek(*stream, 10), "ABCDEF");
    EXPECT_FALSE(stream->isEndOfStream());
    EXPECT_EQ(read(*stream, 6), "ABCDEF");
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(peek(*stream, 1), "");
}

TEST(CPeekableInStream, SkipsAndFullReadsSpanBufferAndSource) {
    P<CPeekableInStream> stream = overABCDEF();
    peek(*stream, 2);
    EXPECT_EQ(stream->skip(4), 4);
    EXPECT_EQ(read(*stream, 2), "EF");

    P<CPeekableInStream> full = overABCDEF();
    peek(*full, 3);
    char buffer[8];
    full->readFully(buffer, 5);
    EXPECT_EQ(std::string(buffer, 5), "ABCDE");
    // What the buffer and the source hold is consumed before the end of data is reported.
    EXPECT_THROW(full->readFully(buffer, 2), CEndOfStreamError);
    EXPECT_TRUE(full->isEndOfStream());
    P<CPeekableInStream> skipping = overABCDEF();
    peek(*skipping, 2);
    EXPECT_THROW(skipping->skipFully(7), CEndOfStreamError);
}

TEST(CPeekableInStream, DiscardDropsThePeekedBytes) {
    P<CPeekableInStream> stream = overABCDEF();
    peek(*stream, 2);
    stream->discardPeekBuffer();
    EXPECT_EQ(read(*stream, 4), "CDEF");
}

TEST(CPeekableInStream, FindSearchesAheadWithoutConsuming) {
    P<CPeekableInStream> stream = overABCDEF();
    EXPECT_EQ(find(*stream, "CD", 6), 2);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(find(*stream, "CD", 3), -1);
    EXPECT_EQ(find(*stream, "EF", 6), 4);
    EXPECT_EQ(find(*stream, "FG", 6), -1);
    EXPECT_EQ(find(*stream, "A", 6), 0);
    EXPECT_EQ(read(*stream, 6), "ABCDEF");

    // After peeks the search starts at the look-ahead cursor, and the cursor is back at the position after.
    P<CPeekableInStream> peeked = overABCDEF();
    peek(*peeked, 2);
    EXPECT_EQ(find(*peeked, "DE", 4), 1);
    EXPECT_EQ(peek(*peeked, 2), "AB");

    // Repeated first bytes: the search moves past a partial match.
    P<CPeekableInStream> repeats = create<CPeekableInStream>(P<IInStream>(streamOf("aaab")));
    EXPECT_EQ(find(*repeats, "aab", 4), 1);
}

TEST(CPeekableInStream, StopSignalEndsTheSearchAfterTheFirstCandidate) {
    ManualSignal stop;
    stop.set();
    P<CPeekableInStream> stream = create<CPeekableInStream>(P<IInStream>(streamOf("xaxbxc")));
    EXPECT_EQ(find(*stream, "xa", 6, &stop), 0);
    EXPECT_EQ(find(*stream, "xb", 6, &stop), -1);
    EXPECT_EQ(find(*stream, "xb", 6), 2);
}

TEST(CPeekableInStream, AlternatingPeeksAndReadsDeliverEveryByteOnce) {
    std::string data;
    for (int i = 0; i < 3000; ++i)
        data += static_cast<char>('a' + i % 23);
    P<CPeekableInStream> stream = create<CPeekableInStream>(P<IInStream>(streamOf(data)));
    std::string out;
    for (int step = 1; !stream->isEndOfStream(); step = step % 7 + 1) {
        const std::string ahead = peek(*stream, step);
        const std::string got = read(*stream, step % 3 + 1);
        EXPECT_EQ(ahead.substr(0, got.size()), got.substr(0, ahead.size()));
        out += got;
        EXPECT_EQ(stream->getPosition(), static_cast<int64_t>(out.size()));
    }
    EXPECT_EQ(out, data);
}
