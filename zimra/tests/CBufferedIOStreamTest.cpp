// The buffered stream: a byte queue of memory blocks between a producer and a consumer.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CBufferedIOStream.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryManager.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

std::string read(CBufferedIOStream& stream, int32_t n) {
    std::string bytes(static_cast<size_t>(n), '\0');
    bytes.resize(static_cast<size_t>(stream.read(bytes.data(), n)));
    return bytes;
}

}  // namespace

TEST(CBufferedIOStream, ReadsWhatWasWrittenInOrder) {
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    stream->writeFully("abc", 3);
    EXPECT_EQ(stream->write("defgh", 5), 5);
    EXPECT_EQ(read(*stream, 4), "abcd");
    EXPECT_EQ(stream->getSize(), 4);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(read(*stream, 10), "efgh");
    EXPECT_EQ(read(*stream, 10), "");
    EXPECT_FALSE(stream->isEndOfStream());  // open: more may come
}

TEST(CBufferedIOStream, BlocksReadPastGoBackToThePool) {
    P<CMemoryManager> pool = create<CMemoryManager>(30);
    P<CBufferedIOStream> stream = create<CBufferedIOStream>(P<IMemoryManager>(pool));
    stream->writeFully("0123456789", 10);
    EXPECT_EQ(pool->getCachedTotal(), 0u);
    EXPECT_EQ(read(*stream, 9), "012345678");
    EXPECT_EQ(pool->getCachedTotal(), 0u);  // the block is still queued
    EXPECT_EQ(read(*stream, 1), "9");
    EXPECT_GT(pool->getCachedTotal(), 0u);
    stream->writeFully("abcdefghij", 10);  // the pooled block serves the next write of its size class
    EXPECT_EQ(pool->getCachedTotal(), 0u);
    EXPECT_EQ(read(*stream, 10), "abcdefghij");
}

TEST(CBufferedIOStream, QueuesGivenBlocksWithoutCopying) {
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    P<CMemoryBlock> block = create<CMemoryBlock>(4, "wxyz");
    stream->appendBlock(P<IMemoryBlock>(block));
    stream->appendBlock(P<IMemoryBlock>(CMemoryBlock::create(0)));
    stream->writeFully("", 0);
    EXPECT_EQ(stream->getSize(), 4);
    block->getData()[0] = 'W';  // the queued block is the block itself
    EXPECT_EQ(stream->skip(1), 1);
    EXPECT_EQ(read(*stream, 3), "xyz");
}

TEST(CBufferedIOStream, CloseEndsTheStreamButKeepsTheQueue) {
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    stream->writeFully("queued", 6);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    EXPECT_TRUE(stream->isEndOfStream());
    P<CMemoryIOStream> copy = create<CMemoryIOStream>();
    copy->copyFrom(*stream);  // stops at the close
    EXPECT_EQ(copy->getSize(), 0);
    EXPECT_EQ(read(*stream, 6), "queued");
}

TEST(CBufferedIOStream, FullReadsBeyondTheQueueFail) {
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    stream->writeFully("abc", 3);
    stream->writeFully("de", 2);
    char buffer[8];
    EXPECT_THROW(stream->readFully(buffer, 6), CEndOfStreamError);
    EXPECT_EQ(std::string(buffer, 5), "abcde");
    EXPECT_EQ(stream->getSize(), 0);
    stream->writeFully("fg", 2);
    EXPECT_THROW(stream->skipFully(3), CEndOfStreamError);
    EXPECT_EQ(stream->getSize(), 0);
}

TEST(CBufferedIOStream, ClearDropsTheQueueAndStaysOpen) {
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    stream->writeFully("abc", 3);
    stream->read(nullptr, 0);
    char one;
    stream->read(&one, 1);
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_FALSE(stream->isClosed());
    stream->writeFully("xy", 2);
    EXPECT_EQ(read(*stream, 5), "xy");  // the old front offset is gone too
}
