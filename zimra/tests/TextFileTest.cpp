// Tests of the text-file reader and writer: byte-order marks checked against iconv, lines, marks written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "ValueTestText.h"
#include "testsupport/Fixtures.h"
#include "testsupport/RunTool.h"
#include "testsupport/TempHome.h"
#include "zimra/CException.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CTextFileReader.h"
#include "zimra/CTextFileWriter.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;
using kiln::test::runTool;
using streamtest::bytesOf;
using streamtest::streamOf;
using valuetest::str;
using valuetest::utf8;

namespace {

const std::string kSample = "Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x98\x80\r\nzweite Zeile";
const std::string kByteOrderMark = "\xEF\xBB\xBF";

std::string iconvBytes(const std::string& from, const std::string& to, const std::string& input) {
    const kiln::test::ToolResult result = runTool({"iconv", "-f", from, "-t", to}, input);
    EXPECT_TRUE(result.ok()) << result.err;
    return result.out;
}

P<CTextFileReader> readerOf(const std::string& bytes, int32_t encoding) {
    return create<CTextFileReader>(P<IInStream>(streamOf(bytes)), encoding);
}

CURI fileURI(const std::filesystem::path& path) {
    return CURI(fromUTF8(("file://" + path.string()).c_str()));
}

struct MarkedEncoding {
    const char* iconvName;
    int32_t kind;
};

}  // namespace

TEST(CTextFileReader, DecodesEveryMarkedEncodingThatIconvWrites) {
    KILN_REQUIRE_TOOL("iconv");
    const MarkedEncoding cases[] = {
        {"UTF-8", CTextFileReader::kMarkUtf8},       {"UTF-16BE", CTextFileReader::kMarkUtf16BE},
        {"UTF-16LE", CTextFileReader::kMarkUtf16LE}, {"UTF-32BE", CTextFileReader::kMarkUtf32BE},
        {"UTF-32LE", CTextFileReader::kMarkUtf32LE}, {"UTF-7", CTextFileReader::kMarkUtf7},
        {"GB18030", CTextFileReader::kMarkGb18030},
    };
    for (const MarkedEncoding& c : cases) {
        SCOPED_TRACE(c.iconvName);
        // The mark is U+FEFF in the encoding itself, so iconv writes it in front of the text.
        const std::string bytes = iconvBytes("UTF-8", c.iconvName, kByteOrderMark + kSample);
        ASSERT_GE(bytes.size(), 4u);
        EXPECT_EQ(CTextFileReader::detectByteOrderMark(reinterpret_cast<const uint8_t*>(bytes.data()), 4), c.kind);
        // Latin-1 as the fallback shows that the mark, not the given encoding, decides.
        const P<CTextFileReader> reader = readerOf(bytes, CTextFileReader::kEncodingLatin1);
        EXPECT_EQ(utf8(reader->getText()), kSample);
        EXPECT_EQ(reader->getLineCount(), 2);
        EXPECT_EQ(utf8(reader->readLine()), kSample.substr(0, kSample.find('\r')));
        EXPECT_EQ(utf8(reader->readLine()), "zweite Zeile");
    }
}

TEST(CTextFileReader, DecodesUnmarkedTextInTheGivenEncoding) {
    struct Case {
        const char* name;
        std::string bytes;
        int32_t encoding;
        std::string expected;
    };
    const Case cases[] = {
        {"code page is UTF-8", "Gr\xC3\xBC\xC3\x9F" "e", CTextFileReader::kEncodingCodePage, "Gr\xC3\xBC\xC3\x9F" "e"},
        {"Latin-1 byte by byte", "\xE9\xFF\x80", CTextFileReader::kEncodingLatin1, "\xC3\xA9\xC3\xBF\xC2\x80"},
        {"UTF-16 little-endian", std::string("A\0\xE9\0", 4), CTextFileReader::kEncodingUtf16LE, "A\xC3\xA9"},
        {"UTF-32 up to the first zero", std::string("A\0\0\0\0\0\0\0B\0\0\0", 12), CTextFileReader::kEncodingUtf32,
         "A"},
        {"unknown number as code page", "x\xC3\xA9", 17, "x\xC3\xA9"},
        {"invalid UTF-8 becomes U+FFFD", "a\xC0\xAF" "b\xFF", CTextFileReader::kEncodingUtf8,
         "a\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"text starting with +/ is no UTF-7 mark", "+/usr", CTextFileReader::kEncodingUtf8, "+/usr"},
        {"UTF-16 mark and one character", std::string("\xFF\xFE" "A\0", 4), CTextFileReader::kEncodingUtf8, "A"},
        {"UTF-16 mark alone", "\xFF\xFE", CTextFileReader::kEncodingUtf8, ""},
        {"UTF-16 odd byte count", std::string("\xFE\xFF\0A\0", 5), CTextFileReader::kEncodingUtf8,
         "A\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(readerOf(c.bytes, c.encoding)->getText()), c.expected);
    }
}

TEST(CTextFileReader, RefusesMarkedEncodingsItCannotDecode) {
    const std::string marks[] = {"\xF7\x64\x4C" "abc", "\xDD\x73\x66\x73" "abc", "\x0E\xFE\xFF" "abc",
                                 "\xFB\xEE" "abc"};
    for (const std::string& bytes : marks) {
        try {
            readerOf(bytes, CTextFileReader::kEncodingUtf8);
            ADD_FAILURE() << "no error for a text starting with byte " << int(uint8_t(bytes[0]));
        } catch (const CFileError& e) {
            EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos) << e.what();
        }
    }
}

TEST(CTextFileReader, ServesLinesAndJoinsTheRemainingOnes) {
    const P<CTextFileReader> reader = readerOf("a\r\n\r\nb", CTextFileReader::kEncodingUtf8);
    EXPECT_EQ(reader->getLineCount(), 3);
    EXPECT_EQ(utf8(reader->readRemaining()), "a\n\nb");
    EXPECT_FALSE(reader->hasMoreLines());

    reader->rewind();
    EXPECT_EQ(utf8(reader->readLine()), "a");
    // The empty line comes first and is dropped.
    EXPECT_EQ(utf8(reader->readRemaining()), "b");
    EXPECT_EQ(reader->getLineCount(), 3);
}

TEST(CTextFileReader, ReadingPastTheLastLineThrows) {
    const P<CTextFileReader> reader = readerOf("", CTextFileReader::kEncodingUtf8);
    EXPECT_EQ(reader->getLineCount(), 0);
    EXPECT_FALSE(reader->hasMoreLines());
    try {
        reader->readLine();
        FAIL() << "no error";
    } catch (const CException& e) {
        EXPECT_EQ(e.getMessage(), "Error readline. No more lines to read");
        EXPECT_EQ(e.getDescription(), "");
    }
}

TEST(CTextFileWriter, WritesEachEncodingAsIconvReadsIt) {
    KILN_REQUIRE_TOOL("iconv");
    struct Case {
        int32_t kind;
        const char* iconvName;  // reading the whole output, mark included
        std::string expected;
    };
    const Case cases[] = {
        {CTextFileReader::kMarkUtf8, "UTF-8", kByteOrderMark + kSample},
        {CTextFileReader::kMarkUtf16LE, "UTF-16", kSample},
        {CTextFileReader::kNoMark, "UTF-8", kSample},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const P<CMemoryIOStream> out = create<CMemoryIOStream>();
        {
            const P<CTextFileWriter> writer = create<CTextFileWriter>(P<IOutStream>(out), false);
            writer->setFileType(c.kind);
            writer->write(str(kSample));
        }
        EXPECT_EQ(iconvBytes(c.iconvName, "UTF-8", bytesOf(*out)), c.expected);
    }
}

TEST(CTextFileWriter, WritesTheMarkOnceAndRefusesMarksItCannotWrite) {
    const P<CMemoryIOStream> plain = create<CMemoryIOStream>();
    create<CTextFileWriter>(P<IOutStream>(plain), true)->write(str("x"));
    EXPECT_EQ(bytesOf(*plain), "x");

    const P<CMemoryIOStream> wide = create<CMemoryIOStream>();
    const P<CTextFileWriter> wideWriter = create<CTextFileWriter>(P<IOutStream>(wide), true);
    wideWriter->setFileType(CTextFileReader::kMarkUtf16LE);
    wideWriter->write(str("A"));
    wideWriter->write(str("B"));
    EXPECT_EQ(bytesOf(*wide), std::string("\xFF\xFE" "A\0B\0", 6));

    const P<CMemoryIOStream> refused = create<CMemoryIOStream>();
    const P<CTextFileWriter> refusing = create<CTextFileWriter>(P<IOutStream>(refused), true);
    refusing->setFileType(CTextFileReader::kMarkUtf16BE);
    try {
        refusing->write(str("A"));
        FAIL() << "no error";
    } catch (const CException& e) {
        EXPECT_EQ(e.getMessage(), "CTextFileWriter::write: BOM Type not supported (2)");
    }
    EXPECT_EQ(bytesOf(*refused), "");
    refusing->write(str("A"));
    EXPECT_EQ(bytesOf(*refused), "A");

    const P<CMemoryIOStream> utf32 = create<CMemoryIOStream>();
    const P<CTextFileWriter> utf32Writer = create<CTextFileWriter>(P<IOutStream>(utf32), true);
    utf32Writer->setFileType(CTextFileReader::kMarkUtf32LE);
    EXPECT_THROW(utf32Writer->write(str("")), CException);
    utf32Writer->write(str("\xF0\x9F\x98\x80"));
    EXPECT_EQ(bytesOf(*utf32), std::string("\x00\xF6\x01\x00", 4));
}

TEST(CTextFileWriter, WritesLinesWithCarriageReturnAndLineFeed) {
    const P<CMemoryIOStream> out = create<CMemoryIOStream>();
    const P<CTextFileWriter> writer = create<CTextFileWriter>(P<IOutStream>(out), false);
    writer->setFileType(CTextFileReader::kMarkUtf8);
    writer->writeLine(str(""));
    EXPECT_EQ(bytesOf(*out), kByteOrderMark);
    writer->writeLine(str("a\r\nb"));
    EXPECT_EQ(bytesOf(*out), kByteOrderMark + "a\r\nb\r\n");
}

TEST(CTextFileReader, ReadsAFileURIThroughTheStreamManager) {
    const std::filesystem::path dir = kiln::test::makeTempDir();
    kiln::test::writeText(dir / "marked.txt", kByteOrderMark + kSample);
    const P<CTextFileReader> reader =
        create<CTextFileReader>(fileURI(dir / "marked.txt"), CTextFileReader::kEncodingLatin1);
    EXPECT_EQ(utf8(reader->getText()), kSample);
    EXPECT_THROW(create<CTextFileReader>(fileURI(dir / "missing.txt"), CTextFileReader::kEncodingUtf8),
                 CFileNotFoundError);
}

TEST(CTextFileWriter, WritesAFileURIAnewWithTheUtf8Mark) {
    const std::filesystem::path file = kiln::test::makeTempDir() / "out.txt";
    kiln::test::writeText(file, "an older and much longer content");
    {
        const P<CTextFileWriter> writer = create<CTextFileWriter>(fileURI(file), false);
        writer->writeLine(str(kSample));
    }
    EXPECT_EQ(kiln::test::readText(file), kByteOrderMark + kSample + "\r\n");
}
