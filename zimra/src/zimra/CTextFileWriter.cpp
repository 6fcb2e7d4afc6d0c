// Writes texts to a file or output stream in a chosen encoding, preceded once by a byte-order mark.
#include "zimra/CTextFileWriter.h"

#include <algorithm>
#include <climits>
#include <string>

#include "ValueText.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CStringFormat.h"
#include "zimra/CStringLineTokenizerEnum.h"
#include "zimra/CTextFileReader.h"
#include "zimra/IStreamManager.h"

namespace zimra {

namespace {

constexpr char16_t kLineSeparator[] = u"\r\n";

void writeAll(IOutStream& out, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const int32_t n = static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
        out.writeFully(p, n);
        p += n;
        size -= static_cast<size_t>(n);
    }
}

std::string encode(const String& text, int32_t encoding) {
    std::string bytes;
    if (encoding == CTextFileReader::kEncodingUtf16LE) {
        const std::u16string units = valuetext::toU16(text);
        bytes.reserve(units.size() * 2);
        for (const char16_t u : units) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    } else if (encoding == CTextFileReader::kEncodingUtf32) {
        const std::u32string units = valuetext::toU32(text);
        bytes.reserve(units.size() * 4);
        for (const char32_t u : units) {
            for (int shift = 0; shift < 32; shift += 8)
                bytes += static_cast<char>((u >> shift) & 0xFF);
        }
    } else {
        bytes = valuetext::toUtf8(text);
    }
    return bytes;
}

}  // namespace

CTextFileWriter::CTextFileWriter(const IURI& uri, bool flushAfterWrite)
    : out(get<IStreamManager>()->createOutStream(uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                                 false)),
      flushAfterWrite(flushAfterWrite),
      markKind(CTextFileReader::kMarkUtf8),
      encoding(CTextFileReader::kEncodingUtf8) {}

CTextFileWriter::CTextFileWriter(const P<IOutStream>& out, bool flushAfterWrite)
    : out(out),
      flushAfterWrite(flushAfterWrite),
      markKind(CTextFileReader::kNoMark),
      encoding(CTextFileReader::kEncodingUtf8) {}

CTextFileWriter::~CTextFileWriter() {
    try {
        if (out)
            out->flush();
    } catch (...) {
        // A destructor must not throw; whoever needs to know that the bytes arrived calls flush.
    }
}

void CTextFileWriter::writeLine(const String& text) {
    CStringLineTokenizerEnum lines(text);
    std::u16string joined;
    while (lines.hasMoreTokens()) {
        joined += valuetext::toU16(lines.nextToken());
        joined += kLineSeparator;
    }
    write(valuetext::fromU16(joined));
}

void CTextFileWriter::write(const String& text) {
    if (!markWritten && markKind != CTextFileReader::kNoMark) {
        markWritten = true;
        if (markKind == CTextFileReader::kMarkUtf8) {
            static constexpr uint8_t mark[] = {0xEF, 0xBB, 0xBF};
            out->writeFully(mark, sizeof mark);
        } else if (markKind == CTextFileReader::kMarkUtf16LE) {
            static constexpr uint8_t mark[] = {0xFF, 0xFE};
            out->writeFully(mark, sizeof mark);
        } else {
            throw CException(
                CStringFormat(String("CTextFileWriter::write: BOM Type not supported (%d)")).pushInt(markKind).toString(),
                String(""));
        }
    }
    const std::string bytes = encode(text, encoding);
    writeAll(*out, bytes.data(), bytes.size());
    if (flushAfterWrite)
        out->flush();
}

void CTextFileWriter::flush() { out->flush(); }

void CTextFileWriter::setFileType(int32_t kind) {
    markKind = kind;
    switch (kind) {
    case CTextFileReader::kNoMark:
        encoding = CTextFileReader::kEncodingCodePage;
        break;
    case CTextFileReader::kMarkUtf16LE:
        encoding = CTextFileReader::kEncodingUtf16LE;
        break;
    case CTextFileReader::kMarkUtf32LE:
        encoding = CTextFileReader::kEncodingUtf32;
        break;
    default:
        encoding = CTextFileReader::kEncodingUtf8;
        break;
    }
}

}  // namespace zimra
