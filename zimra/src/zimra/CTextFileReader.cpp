// Reads a whole text file or stream, recognises its byte-order mark and serves the text line by line.
#include "zimra/CTextFileReader.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "ValueText.h"
#include "zimra/CException.h"
#include "zimra/CFileError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"

namespace zimra {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendCodePoint(std::u16string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = kReplacement;
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Overlong forms, surrogates and stray bytes each become one replacement character.
std::u16string decodeUtf8(const uint8_t* p, size_t n) {
    std::u16string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        size_t extra = 0;
        char32_t cp = 0;
        char32_t min = 0;
        if ((b & 0xE0) == 0xC0 && b >= 0xC2) {
            extra = 1, cp = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0 && b <= 0xF4) {
            extra = 3, cp = b & 0x07, min = 0x10000;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= extra && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (k <= extra || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
            i += k;
            continue;
        }
        appendCodePoint(out, cp);
        i += k;
    }
    return out;
}

// A lone trailing byte becomes a replacement character; unpaired surrogates do too.
std::u16string decodeUtf16(const uint8_t* p, size_t n, bool bigEndian) {
    std::u16string out;
    out.reserve(n / 2 + 1);
    const auto unit = [&](size_t i) {
        return static_cast<char16_t>(bigEndian ? (p[i] << 8) | p[i + 1] : p[i] | (p[i + 1] << 8));
    };
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out += u;
                out += low;
                i += 2;
                continue;
            }
        }
        out += (u >= 0xD800 && u <= 0xDFFF) ? static_cast<char16_t>(kReplacement) : u;
    }
    if (i < n)
        out += static_cast<char16_t>(kReplacement);
    return out;
}

std::u16string decodeUtf32(const uint8_t* p, size_t n, bool bigEndian, bool stopAtZero) {
    std::u16string out;
    out.reserve(n / 4 + 1);
    size_t i = 0;
    for (; i + 3 < n; i += 4) {
        const char32_t cp = bigEndian ? (char32_t(p[i]) << 24) | (char32_t(p[i + 1]) << 16) |
                                            (char32_t(p[i + 2]) << 8) | p[i + 3]
                                      : (char32_t(p[i + 3]) << 24) | (char32_t(p[i + 2]) << 16) |
                                            (char32_t(p[i + 1]) << 8) | p[i];
        if (cp == 0 && stopAtZero)
            return out;
        appendCodePoint(out, cp);
    }
    if (i < n)
        out += static_cast<char16_t>(kReplacement);
    return out;
}

std::u16string decodeLatin1(const uint8_t* p, size_t n) {
    std::u16string out(n, u'\0');
    for (size_t i = 0; i < n; ++i)
        out[i] = p[i];
    return out;
}

// The C library's converter, for the marked encodings this framework has no decoder of its own for.
std::u16string decodeWithIconv(const char* encoding, const uint8_t* p, size_t n) {
    iconv_t cd = iconv_open("UTF-32LE", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw CFileError(String("No converter for text in ") + String(encoding), nullptr);
    std::u16string out;
    std::vector<char> buffer(4096);
    char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(p));
    size_t inLeft = n;
    while (inLeft > 0) {
        char* to = buffer.data();
        size_t toLeft = buffer.size();
        const size_t result = iconv(cd, &in, &inLeft, &to, &toLeft);
        const int error = result == static_cast<size_t>(-1) ? errno : 0;
        const std::u16string part =
            decodeUtf32(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size() - toLeft, false, false);
        out += part;
        if (error == EILSEQ) {
            out += static_cast<char16_t>(kReplacement);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error == EINVAL) {
            out += static_cast<char16_t>(kReplacement);
            break;
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
    iconv_close(cd);
    return out;
}

const char* undecodableName(int32_t kind) {
    switch (kind) {
    case CTextFileReader::kMarkUtf1:
        return "UTF-1";
    case CTextFileReader::kMarkUtfEbcdic:
        return "UTF-EBCDIC";
    case CTextFileReader::kMarkScsu:
        return "SCSU";
    case CTextFileReader::kMarkBocu1:
        return "BOCU-1";
    default:
        return nullptr;
    }
}

}  // namespace

CTextFileReader::CTextFileReader(const IURI& uri, int32_t encoding)
    : source(get<IStreamManager>()->createInStream(uri, IStreamFactory::kShareReadWrite)) {
    load(encoding);
}

CTextFileReader::CTextFileReader(const P<IInStream>& source, int32_t encoding) : source(source) {
    load(encoding);
}

CTextFileReader::~CTextFileReader() = default;

int32_t CTextFileReader::detectByteOrderMark(const uint8_t* b, int32_t c) {
    if (c >= 4) {
        switch (b[0]) {
        case 0x00:
            return b[1] == 0x00 && b[2] == 0xFE && b[3] == 0xFF ? kMarkUtf32BE : kNoMark;
        case 0xFF:
            if (b[1] != 0xFE)
                return kNoMark;
            return b[2] == 0x00 && b[3] == 0x00 ? kMarkUtf32LE : kMarkUtf16LE;
        case 0xDD:
            return b[1] == 0x73 && b[2] == 0x66 && b[3] == 0x73 ? kMarkUtfEbcdic : kNoMark;
        case 0x84:
            return b[1] == 0x31 && b[2] == 0x95 && b[3] == 0x33 ? kMarkGb18030 : kNoMark;
        case 0x2B:
            if (b[1] == 0x2F && b[2] == 0x76 && (b[3] == 0x38 || b[3] == 0x39 || b[3] == 0x2B || b[3] == 0x2F))
                return kMarkUtf7;
            break;
        default:
            break;
        }
    }
    if (c >= 3) {
        if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
            return kMarkUtf8;
        if (b[0] == 0xF7 && b[1] == 0x64 && b[2] == 0x4C)
            return kMarkUtf1;
        if (b[0] == 0x0E && b[1] == 0xFE && b[2] == 0xFF)
            return kMarkScsu;
    }
    if (c >= 2) {
        if (b[0] == 0xFB && b[1] == 0xEE)
            return kMarkBocu1;
        if (b[0] == 0xFE && b[1] == 0xFF)
            return kMarkUtf16BE;
        if (b[0] == 0xFF && b[1] == 0xFE)
            return kMarkUtf16LE;
    }
    return kNoMark;
}

int32_t CTextFileReader::getMarkLength(int32_t kind) {
    static constexpr int32_t lengths[] = {0, 3, 2, 2, 4, 4, 2, 3, 4, 3, 2, 4};
    return kind >= 0 && kind <= kMarkGb18030 ? lengths[kind] : 0;
}

void CTextFileReader::load(int32_t encoding) {
    P<CMemoryIOStream> copy = create<CMemoryIOStream>();
    copy->copyFrom(*source, nullptr, 1024, nullptr);
    const P<IMemoryBlock> block = copy->getMemoryBlock();
    const uint8_t* data = static_cast<const uint8_t*>(block->getData());
    const std::vector<uint8_t> bytes(data, data + block->getSize());
    copy = nullptr;
    const int32_t kind = detectByteOrderMark(bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), 4)));
    if (const char* name = undecodableName(kind)) {
        const P<IURI> uri = source->getURI();
        throw CFileError(String("The text of '%URI%' is marked as ") + String(name) + String(", which cannot be read"),
                         uri.get());
    }
    const size_t skip = static_cast<size_t>(getMarkLength(kind));
    const uint8_t* p = bytes.data() + skip;
    const size_t n = bytes.size() - skip;
    std::u16string units;
    switch (kind) {
    case kNoMark:
        switch (encoding) {
        case kEncodingLatin1:
            units = decodeLatin1(p, n);
            break;
        case kEncodingUtf16LE:
            units = decodeUtf16(p, n, false);
            break;
        case kEncodingUtf32:
            units = decodeUtf32(p, n, false, true);
            break;
        default:
            units = decodeUtf8(p, n);
            break;
        }
        break;
    case kMarkUtf16BE:
    case kMarkUtf16LE:
        units = decodeUtf16(p, n, kind == kMarkUtf16BE);
        break;
    case kMarkUtf32BE:
    case kMarkUtf32LE:
        units = decodeUtf32(p, n, kind == kMarkUtf32BE, false);
        break;
    case kMarkUtf7:
        // The UTF-7 mark is the encoded U+FEFF whose last bits spill into the next character, so the
        // whole text is decoded and the mark's character dropped afterwards.
        units = decodeWithIconv("UTF-7", bytes.data(), bytes.size());
        if (!units.empty() && units[0] == 0xFEFF)
            units.erase(0, 1);
        break;
    case kMarkGb18030:
        units = decodeWithIconv("GB18030", p, n);
        break;
    default:
        units = decodeUtf8(p, n);
        break;
    }
    text = valuetext::fromU16(units);
    lines = create<CStringLineTokenizerEnum>(text);
}

bool CTextFileReader::hasMoreLines() { return lines->hasMoreTokens(); }

void CTextFileReader::rewind() { lines = create<CStringLineTokenizerEnum>(text); }

String CTextFileReader::readLine() {
    if (!lines->hasMoreTokens())
        throw CException(String("Error readline. No more lines to read"), String(""));
    return lines->nextToken();
}

String CTextFileReader::readRemaining() {
    std::u16string gathered;
    while (lines->hasMoreTokens()) {
        const std::u16string line = valuetext::toU16(lines->nextToken());
        if (!gathered.empty())
            gathered += u'\n';
        gathered += line;
    }
    return valuetext::fromU16(gathered);
}

int32_t CTextFileReader::getLineCount() { return lines->countTokens(); }

String CTextFileReader::getText() { return text; }

}  // namespace zimra
