// The Base64 stream filters: the unpadded, zero-terminated text, and agreement with coreutils base64.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "testsupport/RunTool.h"
#include "zimra/CBase64InStream.h"
#include "zimra/CBase64OutStream.h"
#include "zimra/CStreamError.h"
#include "zimra/CStringInStream.h"
#include "zimra/CStringOutStream.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

// What a Base64 out-stream writes into a memory stream for the bytes, flushed once and destroyed.
std::string encoded(const std::string& bytes) {
    P<CMemoryIOStream> target = create<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = create<CBase64OutStream>(P<IOutStream>(target));
        out->writeFully(bytes.data(), static_cast<int32_t>(bytes.size()));
        out->flush();
    }
    return bytesOf(*target);
}

std::string decoded(const std::string& text) {
    P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(streamOf(text)));
    std::string bytes;
    char buffer[1000];
    for (int32_t n; (n = in->read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    EXPECT_TRUE(in->isEndOfStream());
    EXPECT_EQ(in->getPosition(), static_cast<int64_t>(bytes.size()));
    return bytes;
}

// A source that hands out at most a few bytes per read, so that groups and padding are split between pieces.
class TricklingSource : public CObject, public virtual IInStream {
public:
    TricklingSource(const std::string& bytes, int32_t step) : memory(streamOf(bytes)), step(step) {}
    int64_t getPosition() override { return memory->getPosition(); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void readFully(void* d, int32_t n) override { memory->readFully(d, n); }
    int32_t read(void* d, int32_t n) override { return memory->read(d, n < step ? n : step); }
    int32_t readSome(void* d, int32_t n) override { return read(d, n); }
    void skipFully(int32_t n) override { memory->skipFully(n); }
    int32_t skip(int32_t n) override { return memory->skip(n < step ? n : step); }
    int32_t skipSome(int32_t n) override { return skip(n); }
    bool isEndOfStream() override { return memory->isEndOfStream(); }

private:
    P<CMemoryIOStream> memory;
    int32_t step;
};

std::string withoutPadding(std::string text) {
    while (!text.empty() && text.back() == '=')
        text.pop_back();
    return text;
}

}  // namespace

TEST(CBase64OutStream, WritesUnpaddedTextWithAZeroByte) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"Man", std::string("TWFu\0", 5)},
        {"M", std::string("TQ\0", 3)},
        {"Ma", std::string("TWE\0", 4)},
        {"", std::string("\0", 1)},
        {std::string("\xFF\xFE\x00\x01", 4), std::string("//4AAQ\0", 7)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encoded(c.bytes), c.text);
}

TEST(CBase64OutStream, EachTextIsWrittenOnce) {
    P<CMemoryIOStream> target = create<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = create<CBase64OutStream>(P<IOutStream>(target));
        out->write("Man", 3);
        out->flush();
        out->flush();  // nothing new: nothing written
    }  // destruction: nothing unwritten
    EXPECT_EQ(bytesOf(*target), std::string("TWFu\0", 5));

    // Never flushed: destruction writes the text.
    P<CMemoryIOStream> unflushed = create<CMemoryIOStream>();
    create<CBase64OutStream>(P<IOutStream>(unflushed))->writeFully("Ma", 2);
    EXPECT_EQ(bytesOf(*unflushed), std::string("TWE\0", 4));

    // A target that is closed before the filter goes: its destruction must not throw.
    P<CMemoryIOStream> closed = create<CMemoryIOStream>();
    {
        P<CBase64OutStream> out = create<CBase64OutStream>(P<IOutStream>(closed));
        out->writeFully("M", 1);
        closed->close();
    }
    EXPECT_EQ(closed->getSize(), 0);
}

TEST(CBase64InStream, DecodesUpToTheZeroByte) {
    EXPECT_EQ(decoded("TWFu"), "Man");
    EXPECT_EQ(decoded("TWE"), "Ma");
    EXPECT_EQ(decoded("TQ"), "M");
    EXPECT_EQ(decoded("TQ=="), "M");
    EXPECT_EQ(decoded("TWE="), "Ma");
    EXPECT_EQ(decoded(std::string("TWFu\0TWFu", 9)), "Man");
    EXPECT_EQ(decoded(""), "");

    P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(create<CStringInStream>("TWFuTWFu")));
    EXPECT_EQ(in->getSize(), -1);
    char buffer[8];
    EXPECT_EQ(in->skip(2), 2);
    in->readFully(buffer, 8);  // short data does not throw
    EXPECT_EQ(in->getPosition(), 6);
    EXPECT_EQ(std::string(buffer, 4), "nMan");
}

TEST(CBase64InStream, DecodesTextThatArrivesInPieces) {
    const struct {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"TWFuTWE=", "ManMa"},
        {"TWFuTQ==", "ManM"},
        {"TWFuTQ", "ManM"},
        {std::string("TWFuTWFu\0TQ==junk", 18), "ManMan"},
    };
    for (const auto& c : cases) {
        for (int32_t step : {1, 2, 3, 5}) {
            P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(create<TricklingSource>(c.text, step)));
            std::string bytes;
            char byte;
            while (in->read(&byte, 1) == 1)
                bytes += byte;
            EXPECT_EQ(bytes, c.bytes) << c.text << " in pieces of " << step;
            EXPECT_TRUE(in->isEndOfStream());
        }
        if (c.text.find('\0') != std::string::npos)
            continue;  // what follows the zero byte is never read as text
        P<CBase64InStream> bad = create<CBase64InStream>(P<IInStream>(create<TricklingSource>(c.text + "=", 1)));
        char buffer[16];
        EXPECT_THROW(bad->read(buffer, 16), CStreamError) << c.text;
    }
}

TEST(CBase64InStream, TextThatIsNotBase64FailsTheRead) {
    const char* bad[] = {"TQ=", "T", "TWFuT", "TQ===", "TW Fu", "TWFu\n", "TQ==TWFu", "=TWF", "TW-u", "T\xC3\xA4u"};
    for (const char* text : bad) {
        P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(streamOf(text)));
        char buffer[8];
        EXPECT_THROW(in->read(buffer, 8), CStreamError) << text;
        EXPECT_EQ(in->getPosition(), 0) << text;
    }
    // The source's URI is named.
    P<CStringInStream> source = create<CStringInStream>("TQ*");
    TestURI uri("file:///icons/a.b64");
    source->setURI(&uri);
    P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(source));
    try {
        in->skip(1);
        FAIL() << "bad text decoded";
    } catch (const CStreamError& error) {
        ASSERT_NE(error.getURI(), nullptr);
        EXPECT_EQ(utf8(error.getURI()->toString()), "file:///icons/a.b64");
    }
}

TEST(Base64Streams, AgreeWithCoreutilsOnRandomData) {
    KILN_REQUIRE_TOOL("base64");
    std::mt19937 random(20240601);
    for (size_t size : {0, 1, 2, 3, 4, 5, 57, 58, 59, 1000, 65537, 300001}) {
        std::string bytes(size, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random());

        const kiln::test::ToolResult reference = kiln::test::runTool({"base64", "-w0"}, bytes);
        ASSERT_TRUE(reference.ok()) << reference.err;
        std::string ours = encoded(bytes);
        ASSERT_FALSE(ours.empty());
        EXPECT_EQ(ours.back(), '\0');
        ours.pop_back();
        EXPECT_EQ(ours, withoutPadding(reference.out)) << size;

        // Our decoder reads coreutils' padded text, and coreutils reads ours once padded.
        EXPECT_EQ(decoded(reference.out), bytes) << size;
        EXPECT_EQ(decoded(ours), bytes) << size;
        const kiln::test::ToolResult back =
            kiln::test::runTool({"base64", "-d"}, ours + std::string((4 - ours.size() % 4) % 4, '='));
        ASSERT_TRUE(back.ok()) << back.err;
        EXPECT_EQ(back.out, bytes) << size;
    }
}
