// Object serialisation: the byte format, the interface queries of the data streams, damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CStreamError.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

// The object of the format's worked example: a 32-bit integer and a UTF-8 text.
class Sample : public CObject, public virtual ISerializable {
public:
    Sample(int32_t number, const String& text, bool readTextBack = true)
        : number(number), text(text), readTextBack(readTextBack) {}
    void serialize(IDataOutStream& out) const override {
        out.writeInt32(number);
        out.writeString(text);
    }
    bool deserialize(IDataInStream& in) override {
        ++deserializeCalls;
        number = in.readInt32();
        if (readTextBack)
            text = in.readString();
        return true;
    }
    int32_t number;
    String text;
    bool readTextBack;
    int deserializeCalls = 0;
};

// An input stream that is neither resettable nor seekable, over bytes.
class PlainSource : public CObject, public virtual IInStream {
public:
    explicit PlainSource(const std::string& bytes) : memory(streamOf(bytes)) {}
    int64_t getPosition() override { return memory->getPosition(); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void* d, int32_t n) override { memory->readFully(d, n); }
    int32_t read(void* d, int32_t n) override { return memory->read(d, n); }
    int32_t readSome(void* d, int32_t n) override { return memory->read(d, n); }
    void skipFully(int32_t n) override { memory->skipFully(n); }
    int32_t skip(int32_t n) override { return memory->skip(n); }
    int32_t skipSome(int32_t n) override { return memory->skip(n); }
    bool isEndOfStream() override { return memory->isEndOfStream(); }

private:
    P<CMemoryIOStream> memory;
};

// Counts what readFully is asked for, to see that no read trusts a count from the data.
class CountingSource : public PlainSource {
public:
    using PlainSource::PlainSource;
    void readFully(void* d, int32_t n) override {
        largest = std::max(largest, n);
        PlainSource::readFully(d, n);
    }
    int32_t largest = 0;
};

std::string written(void (*write)(IDataOutStream&)) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    write(*out);
    return bytesOf(*memory);
}

P<CDataInStream> readerOf(const std::string& bytes) {
    return create<CDataInStream>(P<IInStream>(streamOf(bytes)));
}

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char c : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[c >> 4];
        text += digits[c & 15];
    }
    return text;
}

}  // namespace

TEST(DataStreams, WorkedExampleComesOutByteForByte) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    Sample sample(7, String("ab"));
    out->writeObject(&sample);
    EXPECT_EQ(hex(bytesOf(*memory)), "00 07 00 00 00 02 00 00 00 61 62 40 E2 01 00");
    out->writeObject(nullptr);
    out->writeWideString(String("ab"));
    out->writeString(String(""));
    out->writeWideString(String());
    EXPECT_EQ(hex(bytesOf(*memory)),
              "00 07 00 00 00 02 00 00 00 61 62 40 E2 01 00 01 02 00 00 00 61 00 62 00 00 00 00 00 00 00 00 00");

    memory->seek(0);
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(memory));
    Sample back(0, String());
    EXPECT_EQ(in->readObject(&back).get(), static_cast<ISerializable*>(&back));
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(utf8(back.text), "ab");
    Sample untouched(5, String("x"));
    EXPECT_EQ(in->readObject(&untouched), nullptr);
    EXPECT_EQ(untouched.deserializeCalls, 0);
    EXPECT_EQ(utf8(in->readWideString()), "ab");
    EXPECT_EQ(utf8(in->readString()), "");
    EXPECT_EQ(utf8(in->readWideString()), "");
    EXPECT_TRUE(in->isEndOfStream());
}

TEST(DataStreams, PrimitivesAreLittleEndianIEEE) {
    struct Case {
        void (*write)(IDataOutStream&);
        const char* bytes;
    };
    const Case cases[] = {
        {[](IDataOutStream& o) { o.writeUInt8(0xAB); }, "AB"},
        {[](IDataOutStream& o) { o.writeInt8(-2); }, "FE"},
        {[](IDataOutStream& o) { o.writeUInt16(0x1234); }, "34 12"},
        {[](IDataOutStream& o) { o.writeInt16(-2); }, "FE FF"},
        {[](IDataOutStream& o) { o.writeUInt32(0x01020304); }, "04 03 02 01"},
        {[](IDataOutStream& o) { o.writeInt(-1); }, "FF FF FF FF"},
        {[](IDataOutStream& o) { o.writeUInt(123456); }, "40 E2 01 00"},
        {[](IDataOutStream& o) { o.writeUInt64(0x0102030405060708ULL); }, "08 07 06 05 04 03 02 01"},
        {[](IDataOutStream& o) { o.writeInt64(INT64_MIN); }, "00 00 00 00 00 00 00 80"},
        {[](IDataOutStream& o) { o.writeFloat(1.5f); }, "00 00 C0 3F"},
        {[](IDataOutStream& o) { o.writeDouble(1.5); }, "00 00 00 00 00 00 F8 3F"},
        {[](IDataOutStream& o) { o.writeBool(true); }, "01"},
        {[](IDataOutStream& o) { o.writeBool(false); }, "00"},
        {[](IDataOutStream& o) { o.writeString(String(u"\u00e4\u20ac")); }, "05 00 00 00 C3 A4 E2 82 AC"},
        {[](IDataOutStream& o) { o.writeWideString(String(u"\u00e4\U0001F600")); },
         "03 00 00 00 E4 00 3D D8 00 DE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex(written(c.write)), c.bytes);
}

TEST(DataStreams, ValuesRoundTrip) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    out->writeUInt8(200);
    out->writeUInt16(65000);
    out->writeUInt32(4000000000u);
    out->writeUInt64(UINT64_MAX - 5);
    out->writeInt8(-100);
    out->writeInt16(-30000);
    out->writeInt32(INT32_MIN);
    out->writeInt64(-1234567890123LL);
    out->writeDouble(-0.1);
    out->writeFloat(std::numeric_limits<float>::infinity());
    out->writeBool(true);
    out->writeUInt(77);
    out->writeInt(-77);
    out->writeString(String(u"gr\u00fc\u00df \U0001F600"));
    out->writeWideString(String(u"gr\u00fc\u00df \U0001F600"));

    memory->seek(0);
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(memory));
    EXPECT_EQ(in->readUInt8(), 200);
    EXPECT_EQ(in->readUInt16(), 65000);
    EXPECT_EQ(in->readUInt32(), 4000000000u);
    EXPECT_EQ(in->readUInt64(), UINT64_MAX - 5);
    EXPECT_EQ(in->readInt8(), -100);
    EXPECT_EQ(in->readInt16(), -30000);
    EXPECT_EQ(in->readInt32(), INT32_MIN);
    EXPECT_EQ(in->readInt64(), -1234567890123LL);
    EXPECT_EQ(in->readDouble(), -0.1);
    EXPECT_TRUE(std::isinf(in->readFloat()));
    EXPECT_TRUE(in->readBool());
    EXPECT_EQ(in->readUInt(), 77u);
    EXPECT_EQ(in->readInt(), -77);
    EXPECT_EQ(utf8(in->readString()), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
    EXPECT_EQ(utf8(in->readWideString()), "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80");
    EXPECT_TRUE(in->isEndOfStream());
}

TEST(DataStreams, URIsTravelAsTheirText) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    P<CURI> uri = create<CURI>(String("file:///home/m/Bilder/%C3%A4.png"));
    out->writeURI(nullptr);
    out->writeURI(uri.get());
    const std::string text = utf8(uri->toString());
    EXPECT_EQ(hex(bytesOf(*memory)), hex(std::string("\x01\x00", 2) + std::string(1, static_cast<char>(text.size())) +
                                         std::string("\0\0\0", 3) + text));
    memory->seek(0);
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(memory));
    EXPECT_EQ(in->readURI(), nullptr);
    P<IURI> back = in->readURI();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(utf8(back->toString()), text);
    EXPECT_TRUE(back->equals(*uri));
}

TEST(DataStreams, AnyNonZeroByteReadsAsTrue) {
    P<CDataInStream> in = readerOf(std::string("\x7F\x00\x01", 3));
    EXPECT_TRUE(in->readBool());
    EXPECT_FALSE(in->readBool());
    EXPECT_TRUE(in->readBool());
}

TEST(DataStreams, ReadsPastTheEndFailWithEndOfStream) {
    EXPECT_THROW(readerOf("abc")->readUInt32(), CEndOfStreamError);
    EXPECT_THROW(readerOf("")->readBool(), CEndOfStreamError);
    EXPECT_THROW(readerOf(std::string("\x05\x00\x00\x00" "abc", 7))->readString(), CEndOfStreamError);
    EXPECT_THROW(readerOf(std::string("\x02\x00\x00\x00" "a\x00", 6))->readWideString(), CEndOfStreamError);
}

TEST(DataStreams, ReadStringOrEmptyAcceptsAMissingCount) {
    P<CDataInStream> atEnd = readerOf("");
    EXPECT_EQ(utf8(atEnd->readStringOrEmpty()), "");
    P<CDataInStream> twoLeft = readerOf("ab");
    EXPECT_EQ(utf8(twoLeft->readStringOrEmpty()), "");
    EXPECT_TRUE(twoLeft->isEndOfStream());  // the two bytes are consumed
    P<CDataInStream> whole = readerOf(std::string("\x03\x00\x00\x00" "xyz", 7));
    EXPECT_EQ(utf8(whole->readStringOrEmpty()), "xyz");
    // A count that is there but whose text is not still fails.
    EXPECT_THROW(readerOf(std::string("\x09\x00\x00\x00" "xyz", 7))->readStringOrEmpty(), CEndOfStreamError);
}

TEST(DataStreams, DamagedCountsFailWithoutTrustingTheCount) {
    struct Case {
        const char* name;
        std::string bytes;
        String (*read)(IDataInStream&);
        bool negative;
    };
    auto readString = [](IDataInStream& in) { return in.readString(); };
    auto readWide = [](IDataInStream& in) { return in.readWideString(); };
    auto readOrEmpty = [](IDataInStream& in) { return in.readStringOrEmpty(); };
    const Case cases[] = {
        {"negative UTF-8 count", std::string("\xFF\xFF\xFF\xFF" "abc", 7), readString, true},
        {"negative UTF-16 count", std::string("\x00\x00\x00\x80" "abc", 7), readWide, true},
        {"UTF-16 count beyond any String", std::string("\x00\x00\x00\x40" "abc", 7), readWide, true},
        {"negative count, missing allowed", std::string("\xFE\xFF\xFF\xFF", 4), readOrEmpty, true},
        {"huge UTF-8 count", std::string("\xFF\xFF\xFF\x7F" "abc", 7), readString, false},
        {"huge UTF-16 count", std::string("\xFF\xFF\xFF\x3F" "abc", 7), readWide, false},
    };
    for (const Case& c : cases) {
        P<CountingSource> source = create<CountingSource>(c.bytes);
        P<CDataInStream> in = create<CDataInStream>(P<IInStream>(source));
        if (c.negative) {
            try {
                c.read(*in);
                ADD_FAILURE() << c.name << ": no error";
            } catch (const CEndOfStreamError&) {
                ADD_FAILURE() << c.name << ": an invalid count is no end of data";
            } catch (const CStreamError&) {
            }
        } else {
            EXPECT_THROW(c.read(*in), CEndOfStreamError) << c.name;
        }
        // No single read was sized by the damaged count.
        EXPECT_LE(source->largest, 1 << 16) << c.name;
    }
}

TEST(DataStreams, ObjectWithWrongCheckValueFails) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    Sample sample(7, String("ab"));
    out->writeObject(&sample);
    memory->seek(0);
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(memory));
    Sample shortReader(0, String(), false);  // reads fewer bytes than were written
    try {
        in->readObject(&shortReader);
        FAIL() << "the check value was not checked";
    } catch (const CException& error) {
        EXPECT_EQ(utf8(error.getMessage()), "Error in object serialization.. write/read differ?");
        EXPECT_EQ(utf8(error.getDescription()), "");
    }
    EXPECT_EQ(memory->getPosition(), 9);  // just behind the wrong value
}

TEST(DataStreams, InterfaceQueriesFollowTheWrappedStream) {
    P<CDataInStream> overMemory = readerOf("abcdef");
    IBase* seekableBase = static_cast<IDataInStream*>(overMemory.get());
    EXPECT_NE(cast<ISeekableDataInStream>(seekableBase), nullptr);
    EXPECT_NE(cast<IResetableInStream>(seekableBase), nullptr);
    overMemory->seek(4);
    EXPECT_EQ(overMemory->getPosition(), 4);
    P<IStreamMarker> marker = overMemory->createMarker();
    overMemory->seekRelative(-4);
    overMemory->reset(marker);
    EXPECT_EQ(overMemory->readUInt8(), 'e');

    P<CDataInStream> overPlain = create<CDataInStream>(P<IInStream>(create<PlainSource>("abcdef")));
    IBase* plainBase = static_cast<IDataInStream*>(overPlain.get());
    EXPECT_EQ(cast<ISeekableDataInStream>(plainBase), nullptr);
    EXPECT_EQ(cast<ISeekableInStream>(plainBase), nullptr);
    EXPECT_EQ(cast<IResetableInStream>(plainBase), nullptr);
    EXPECT_EQ(cast<IResetableDataInStream>(plainBase), nullptr);
    EXPECT_NE(cast<IDataInStream>(plainBase), nullptr);
    EXPECT_THROW(overPlain->seek(1), CMethodNotImplementedError);
    EXPECT_THROW(overPlain->createMarker(), CMethodNotImplementedError);
    EXPECT_EQ(overPlain->readUInt8(), 'a');

    P<CDataOutStream> outOverMemory = create<CDataOutStream>(P<IOutStream>(create<CMemoryIOStream>()));
    EXPECT_NE(cast<ISeekableDataOutStream>(static_cast<IDataOutStream*>(outOverMemory.get())), nullptr);
    P<CDataOutStream> outOverData =
        create<CDataOutStream>(P<IOutStream>(create<CDataOutStream>(P<IOutStream>(nullptr))));
    IBase* outBase = static_cast<IDataOutStream*>(outOverData.get());
    EXPECT_EQ(cast<ISeekableOutStream>(outBase), nullptr);
    EXPECT_EQ(cast<IResetableDataOutStream>(outBase), nullptr);
    EXPECT_THROW(outOverData->seekFromEnd(0), CMethodNotImplementedError);
}

TEST(DataStreams, MemoryBlocksSerialiseAsSizeAndBytes) {
    P<CMemoryIOStream> memory = create<CMemoryIOStream>();
    P<CDataOutStream> out = create<CDataOutStream>(P<IOutStream>(memory));
    P<CMemoryBlock> empty = CMemoryBlock::create(0);
    P<CMemoryBlock> filled = create<CMemoryBlock>(3, "xyz");
    empty->serialize(*out);
    out->writeObject(filled.get());
    EXPECT_EQ(hex(bytesOf(*memory)), "00 00 00 00 00 03 00 00 00 78 79 7A 40 E2 01 00");

    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 31 + 7);
    P<CMemoryBlock> large = create<CMemoryBlock>(static_cast<int32_t>(big.size()), big.data());
    large->serialize(*out);

    memory->seek(0);
    P<CDataInStream> in = create<CDataInStream>(P<IInStream>(memory));
    P<CMemoryBlock> back = create<CMemoryBlock>(5, "stale");
    EXPECT_TRUE(back->deserialize(*in));
    EXPECT_EQ(back->getSize(), 0);
    EXPECT_NE(in->readObject(back.get()), nullptr);
    EXPECT_EQ(bytesOf(*back), "xyz");
    EXPECT_TRUE(back->deserialize(*in));
    EXPECT_EQ(bytesOf(*back), big);
}

TEST(DataStreams, DamagedMemoryBlockSizeFailsCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        bool negative;
    };
    const Case cases[] = {
        {"negative size", std::string("\xF0\xFF\xFF\xFF" "abcd", 8), true},
        {"size far beyond the data", std::string("\xFF\xFF\xFF\x7F" "abcd", 8), false},
        {"size one beyond the data", std::string("\x05\x00\x00\x00" "abcd", 8), false},
    };
    for (const Case& c : cases) {
        P<CountingSource> source = create<CountingSource>(c.bytes);
        P<CDataInStream> in = create<CDataInStream>(P<IInStream>(source));
        P<CMemoryBlock> block = create<CMemoryBlock>(2, "ok");
        if (c.negative) {
            EXPECT_THROW(block->deserialize(*in), CStreamError) << c.name;
            EXPECT_EQ(bytesOf(*block), "ok") << c.name;
        } else {
            EXPECT_THROW(block->deserialize(*in), CEndOfStreamError) << c.name;
            EXPECT_EQ(block->getSize(), 0) << c.name;
        }
        EXPECT_LE(block->getCapacity(), 1 << 16) << c.name;
        EXPECT_LE(source->largest, 1 << 16) << c.name;
    }
}
