// The memory stream, the stream errors and the copy loops every stream shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/ISignal.h"
#include "zimra/IURI.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

// A source that reports a failed read with a negative count.
class BrokenSource : public CMemoryIOStream {
public:
    int32_t read(void*, int32_t) override { return -1; }
};

}  // namespace

TEST(CMemoryIOStream, NewStreamIsEmptyAndAtItsEnd) {
    P<CMemoryIOStream> stream = create<CMemoryIOStream>();
    char buffer[4];
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    EXPECT_EQ(stream->read(buffer, 4), 0);
    EXPECT_EQ(stream->getURI(), nullptr);
}

TEST(CMemoryIOStream, ShortReadsAndReadFullyAtTheEnd) {
    P<CMemoryIOStream> stream = streamOf("0123456789");
    stream->seek(6);
    char buffer[10];
    EXPECT_EQ(stream->read(buffer, 10), 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_TRUE(stream->isEndOfStream());

    stream->seek(6);
    try {
        stream->readFully(buffer, 10);
        FAIL() << "readFully past the end";
    } catch (const CEndOfStreamError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Unexpected end of data stream.");
        EXPECT_EQ(utf8(error.getDescription()), "");
        EXPECT_EQ(error.getURI(), nullptr);
    }
    EXPECT_EQ(stream->getPosition(), 10);  // what was there is consumed
    stream->seek(8);
    EXPECT_THROW(stream->skipFully(3), CEndOfStreamError);
    EXPECT_EQ(stream->getPosition(), 10);
}

TEST(CMemoryIOStream, WritesOverwriteInsideAndGrowAtTheEnd) {
    P<CMemoryIOStream> stream = streamOf("0123456789");
    stream->writeFully("abc", 3);
    EXPECT_EQ(stream->getSize(), 10);
    EXPECT_EQ(stream->getPosition(), 3);
    EXPECT_EQ(bytesOf(*stream), "abc3456789");
    stream->seekFromEnd(-1);
    EXPECT_EQ(stream->write("XYZ", 3), 3);
    EXPECT_EQ(bytesOf(*stream), "abc345678XYZ");

    // Many small writes: the doubling keeps the reallocations few, the bytes stay in order.
    P<CMemoryIOStream> growing = create<CMemoryIOStream>();
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const char byte = static_cast<char>('a' + i % 26);
        growing->writeFully(&byte, 1);
        expected += byte;
    }
    EXPECT_EQ(bytesOf(*growing), expected);
    EXPECT_LT(growing->getMemoryBlock()->getCapacity(), 4 * 5000);
}

TEST(CMemoryIOStream, SeeksWithinZeroToTheSize) {
    P<CMemoryIOStream> stream = create<CMemoryIOStream>();
    stream->writeFully("12345", 5);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(stream->getPosition(), 5);
    stream->seekFromEnd(-2);
    EXPECT_EQ(stream->getPosition(), 3);
    stream->seekRelative(-3);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_THROW(stream->seek(6), CInvalidArgError);
    EXPECT_THROW(stream->seek(-1), CInvalidArgError);
    EXPECT_THROW(stream->seekRelative(INT64_MAX), CInvalidArgError);
    EXPECT_THROW(stream->seekFromEnd(INT64_MIN), CInvalidArgError);
    EXPECT_EQ(stream->getPosition(), 0);
}

TEST(CMemoryIOStream, MarkersReturnToTheirPosition) {
    P<CMemoryIOStream> stream = streamOf("0123456789");
    stream->seek(4);
    P<IStreamMarker> marker = stream->createMarker();
    char buffer[3];
    stream->readFully(buffer, 3);
    stream->reset(marker);
    EXPECT_EQ(stream->getPosition(), 4);

    // Any memory stream's marker is accepted; one beyond the size fails like seek.
    P<CMemoryIOStream> other = streamOf("abcdef");
    other->reset(marker);
    EXPECT_EQ(other->getPosition(), 4);
    stream->clear();
    EXPECT_THROW(stream->reset(marker), CInvalidArgError);

    // A marker of another class is refused with a cast error.
    class ForeignMarker : public CObject, public virtual IStreamMarker {
    public:
        void dispose() override {}
    };
    EXPECT_THROW(other->reset(P<IStreamMarker>(create<ForeignMarker>())), CCastError);
}

TEST(CMemoryIOStream, ClosedStreamRefusesWorkButAnswersQueries) {
    TestURI uri("file:///tmp/x.bin");
    P<CMemoryIOStream> stream = create<CMemoryIOStream>(nullptr, &uri);
    stream->writeFully("abcd", 4);
    P<IStreamMarker> marker = stream->createMarker();
    stream->close();
    stream->close();  // harmless
    char buffer[4];
    EXPECT_THROW(stream->read(buffer, 1), CStreamClosedError);
    EXPECT_THROW(stream->write("x", 1), CStreamClosedError);
    EXPECT_THROW(stream->flush(), CStreamClosedError);
    EXPECT_THROW(stream->seek(0), CStreamClosedError);
    EXPECT_THROW(stream->createMarker(), CStreamClosedError);
    EXPECT_THROW(stream->reset(marker), CStreamClosedError);
    try {
        stream->skip(1);
    } catch (const CStreamClosedError& error) {
        EXPECT_EQ(utf8(error.getMessage()), "The stream has been closed.");
    }
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(stream->getSize(), 4);
    EXPECT_EQ(stream->getPosition(), 4);
    EXPECT_TRUE(stream->isEndOfStream());
    ASSERT_NE(stream->getURI(), nullptr);
    EXPECT_EQ(utf8(stream->getURI()->toString()), "file:///tmp/x.bin");
    EXPECT_NE(stream->getURI().get(), static_cast<IURI*>(&uri));  // a copy
    stream->clear();
    EXPECT_EQ(stream->getSize(), 0);
}

TEST(CMemoryIOStream, SharesAGivenBlockWithItsOtherHolders) {
    P<IMemoryBlock> block = create<CMemoryBlock>(3, "xyz");
    P<CMemoryIOStream> stream = create<CMemoryIOStream>(block);
    EXPECT_EQ(stream->getSize(), 3);
    EXPECT_EQ(stream->getPosition(), 0);
    stream->seek(3);
    stream->writeFully("!", 1);
    EXPECT_EQ(block->getSize(), 4);
    // A holder that shrinks the block behind the stream's back: reads end instead of running off.
    block->setSize(1);
    char buffer[4];
    EXPECT_EQ(stream->read(buffer, 4), 0);
    EXPECT_TRUE(stream->isEndOfStream());
}

TEST(CMemoryIOStream, ImplementsEveryStreamInterface) {
    P<CMemoryIOStream> stream = create<CMemoryIOStream>();
    IBase* base = static_cast<IInStream*>(stream.get());
    EXPECT_NE(cast<ISeekableStream>(base), nullptr);
    EXPECT_NE(cast<ISeekableInStream>(base), nullptr);
    EXPECT_NE(cast<ISeekableOutStream>(base), nullptr);
    EXPECT_NE(cast<ISeekableIOStream>(base), nullptr);
    EXPECT_NE(cast<IOutStream>(base), nullptr);
    // The same-named writes of the two write faces are one operation.
    cast<IOutStream>(base)->writeFully("ab", 2);
    cast<IIOStream>(base)->writeFully("cd", 2);
    EXPECT_EQ(bytesOf(*stream), "abcd");
}

TEST(CMemoryIOStream, NegativeCountsAreRefused) {
    P<CMemoryIOStream> stream = streamOf("abc");
    char buffer[4];
    EXPECT_THROW(stream->read(buffer, -1), CInvalidArgError);
    EXPECT_THROW(stream->skip(-5), CInvalidArgError);
    EXPECT_THROW(stream->writeFully(buffer, -1), CInvalidArgError);
    EXPECT_EQ(stream->getPosition(), 0);
    EXPECT_EQ(stream->getSize(), 3);
}

TEST(CEndOfStreamError, NamesAndKeepsItsURI) {
    TestURI uri("file:///data/in.bin");
    CEndOfStreamError error(&uri);
    EXPECT_EQ(utf8(error.getMessage()), "Unexpected end of data stream (uri: 'file:///data/in.bin').");
    EXPECT_EQ(utf8(error.getDescription()), "");
    ASSERT_NE(error.getURI(), nullptr);
    EXPECT_EQ(utf8(error.getURI()->toString()), "file:///data/in.bin");
    CEndOfStreamError copy = error;
    EXPECT_EQ(utf8(copy.getMessage()), utf8(error.getMessage()));
    // Caught as the stream error and as a URI error.
    EXPECT_THROW(throw CEndOfStreamError(), CStreamError);
    EXPECT_THROW(throw CStreamClosedError(), CURIError);
}

TEST(StreamCopy, CopiesEverythingThroughAnyBuffer) {
    std::string data;
    for (int i = 0; i < 10000; ++i)
        data += static_cast<char>(i * 7);
    for (int32_t bufferSize : {1, 7, 1024, 65536}) {
        P<CMemoryIOStream> from = streamOf(data);
        P<CMemoryIOStream> to = create<CMemoryIOStream>();
        to->copyFrom(*from, nullptr, bufferSize);
        EXPECT_EQ(bytesOf(*to), data) << bufferSize;
        from->seek(0);
        P<CMemoryIOStream> again = create<CMemoryIOStream>();
        std::vector<char> buffer(static_cast<size_t>(bufferSize));
        from->copyTo(*again, buffer.data(), bufferSize);
        EXPECT_EQ(bytesOf(*again), data) << bufferSize;
    }
}

TEST(StreamCopy, StopsAtTheEndOrTheStopSignal) {
    P<CMemoryIOStream> empty = create<CMemoryIOStream>();
    P<CMemoryIOStream> to = create<CMemoryIOStream>();
    to->copyFrom(*empty);
    EXPECT_EQ(to->getSize(), 0);

    ManualSignal stop;
    stop.set();
    P<CMemoryIOStream> full = streamOf("abcdef");
    to->copyFrom(*full, nullptr, 1024, &stop);
    full->copyTo(*to, nullptr, 1024, &stop);
    EXPECT_EQ(to->getSize(), 0);
    EXPECT_EQ(full->getPosition(), 0);
}

TEST(StreamCopy, FailedSourceReadAndUselessBufferAreErrors) {
    P<BrokenSource> broken = create<BrokenSource>();
    broken->writeFully("abc", 3);
    broken->seek(0);
    P<CMemoryIOStream> to = create<CMemoryIOStream>();
    try {
        to->copyFrom(*broken);
        FAIL() << "a negative count was copied";
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Input stream read error");
    }
    EXPECT_THROW(broken->copyTo(*to), CException);
    P<CMemoryIOStream> source = streamOf("abc");
    EXPECT_THROW(to->copyFrom(*source, nullptr, 0), CInvalidArgError);
    EXPECT_THROW(source->copyTo(*to, nullptr, -1), CInvalidArgError);
}
