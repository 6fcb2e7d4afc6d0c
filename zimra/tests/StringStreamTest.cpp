// The string streams: text served as bytes, bytes collected into text.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CStreamClosedError.h"
#include "zimra/CStringInStream.h"
#include "zimra/CStringOutStream.h"
#include "zimra/Create.h"

#include "StreamTestSupport.h"

using namespace zimra;
using namespace streamtest;

namespace {

std::string readAll(IInStream& stream) {
    std::string bytes;
    char buffer[3];
    for (int32_t n; (n = stream.read(buffer, 3)) > 0;)
        bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
}

}  // namespace

TEST(CStringInStream, ServesTheTextsBytes) {
    P<CStringInStream> empty = create<CStringInStream>("");
    char buffer[4];
    EXPECT_TRUE(empty->isEndOfStream());
    EXPECT_EQ(empty->read(buffer, 4), 0);

    P<CStringInStream> narrow = create<CStringInStream>("abc\xC3\xA4");
    EXPECT_EQ(narrow->getSize(), 5);
    EXPECT_EQ(readAll(*narrow), "abc\xC3\xA4");

    P<CStringInStream> wide = create<CStringInStream>(u"ab");
    EXPECT_EQ(wide->getSize(), 4);
    EXPECT_EQ(readAll(*wide), std::string("a\0b\0", 4));

    P<CStringInStream> fromString = create<CStringInStream>(String(u"x\u00e4\U0001F600"));
    EXPECT_EQ(readAll(*fromString), std::string("x\0\xE4\0\x3D\xD8\x00\xDE", 8));
}

TEST(CStringInStream, CopiesTheTextAndKeepsAURICopy) {
    char text[] = "abc";
    P<CStringInStream> stream = create<CStringInStream>(static_cast<const char*>(text));
    text[0] = 'X';
    EXPECT_EQ(stream->getURI(), nullptr);
    TestURI uri("string:one");
    stream->setURI(&uri);
    ASSERT_NE(stream->getURI(), nullptr);
    EXPECT_EQ(utf8(stream->getURI()->toString()), "string:one");
    EXPECT_EQ(readAll(*stream), "abc");
    stream->close();
    char buffer[1];
    EXPECT_THROW(stream->read(buffer, 1), CStreamClosedError);
}

TEST(CStringOutStream, CollectsUTF8IntoText) {
    P<CStringOutStream> stream = create<CStringOutStream>();
    EXPECT_EQ(stream->getSize(), 0);
    EXPECT_EQ(stream->getPosition(), 0);
    stream->writeFully("abc", 3);
    EXPECT_EQ(stream->write("\xC3\xA4", 2), 2);
    EXPECT_EQ(stream->getSize(), 5);
    EXPECT_EQ(stream->getPosition(), 5);
    const String text = stream->getString();
    EXPECT_EQ(text->getLength(), 4);
    EXPECT_EQ(utf8(text), "abc\xC3\xA4");
    EXPECT_EQ(utf8(stream->getString()), "abc\xC3\xA4");  // asking twice changes nothing
    EXPECT_EQ(stream->getCodePageString()->getLength(), 5);
}

TEST(CStringOutStream, WritingAfterCloseStillAddsAndLongTextsGrow) {
    P<CStringOutStream> stream = create<CStringOutStream>(4);
    stream->close();
    EXPECT_TRUE(stream->isClosed());
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        const char byte = static_cast<char>('a' + i % 26);
        stream->writeFully(&byte, 1);
        expected += byte;
    }
    EXPECT_EQ(utf8(stream->getString()), expected);
    EXPECT_EQ(stream->getSize(), 20000);
}
