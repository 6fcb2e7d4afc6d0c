// The character-level operations of the framework's text parsers.
#include "zimra/CParserBase.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CParseError.h"
#include "zimra/CStringInStream.h"
#include "zimra/Create.h"
#include "zimra/CUTF8CharEncoding.h"
#include "zimra/CUnicodeTable.h"
#include "StringTranscoder.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

char16_t mapped(char16_t character, int32_t delta) {
    const int32_t result = static_cast<int32_t>(character) + delta;
    // A mapping that leaves the 16-bit range cannot be one code unit: the character stays itself.
    return result >= 0 && result <= 0xFFFF ? static_cast<char16_t>(result) : character;
}

String text(const std::u16string& units) {
    return fromWChar(units.data(), static_cast<int32_t>(units.size()));
}

}  // namespace

CParserBase::~CParserBase() = default;

namespace {

// Window size in UTF-8 bytes: each byte decodes to at most one unit.
constexpr int32_t kParserWindowBytes = 1 << 16;

bool isUtf8Continuation(uint8_t byte) { return byte >= 0x80 && byte < 0xC0; }

}  // namespace

void CParserBase::beginText(const String& text) {
    source = text;
    wide = String();
    stream = nullptr;
    pendingPosition = -1;
    utf8 = nullptr;
    utf8Length = 0;
    utf8Next = 0;
    unitsStart = 0;
    cursor = 0;
    direct = true;
    // The stream serves the units as little-endian bytes; in native order they are the same units.
    if (std::endian::native == std::endian::little && text->isEncoding(CUTF8CharEncoding::kTag) &&
        text->getByteLength() > kParserWindowBytes) {
        utf8 = text->getData();
        utf8Length = text->getByteLength();
        if (!window)
            window.reset(new char16_t[static_cast<size_t>(kParserWindowBytes) + 8]);
        units = window.get();
        length = 0;
        nextUnits();
        return;
    }
    wide = toUTF16Encoded(text);
    units = reinterpret_cast<const char16_t*>(wide->getData());
    length = wide->getByteLength() / 2;
}

bool CParserBase::nextUnits() {
    if (direct && cursor < length)
        return true;
    if (!direct || !utf8 || utf8Next >= utf8Length)
        return false;
    unitsStart += length;
    cursor = 0;
    length = 0;
    while (length == 0 && utf8Next < utf8Length) {
        // The window ends before a byte that no character before it can take in: decoding the windows one
        // after another gives the units that decoding the whole text gives, invalid bytes left out alike.
        int32_t end = utf8Length - utf8Next > kParserWindowBytes ? utf8Next + kParserWindowBytes - 3 : utf8Length;
        while (end < utf8Length && isUtf8Continuation(utf8[end]) &&
               !(isUtf8Continuation(utf8[end - 1]) && isUtf8Continuation(utf8[end - 2]) &&
                 isUtf8Continuation(utf8[end - 3])))
            ++end;
        int32_t chars = 0;
        const int32_t bytes = detail::utf8ToUtf16(utf8 + utf8Next, end - utf8Next, reinterpret_cast<uint8_t*>(window.get()), chars);
        utf8Next = end;
        length = bytes / 2;
    }
    return length > 0;
}

const P<CPeekableInStream>& CParserBase::getStream() const {
    if (pendingPosition >= 0)
        makeStream(pendingPosition);
    return stream;
}

void CParserBase::makeStream(int64_t position) const {
    if (wide->isNull())
        wide = toUTF16Encoded(source);
    pendingPosition = -1;
    if constexpr (std::endian::native == std::endian::little) {
        // The stream reads the text's own bytes, which it keeps alive: a parse copies no text.
        auto* bytes = const_cast<uint8_t*>(wide->getData());
        const P<IMemoryBlock> block = create<CMemoryBlock>(wide->getByteLength(), bytes, P<IBase>(wide.get()));
        stream = create<CPeekableInStream>(P<IInStream>(create<CMemoryIOStream>(block)));
    } else {
        stream = create<CPeekableInStream>(P<IInStream>(create<CStringInStream>(wide)));
    }
    try {
        // In steps that keep the byte counts within 32 bits however long the text.
        int64_t behind = position - stream->getPosition();
        while (behind > 0) {
            const int32_t step = static_cast<int32_t>(std::min<int64_t>(behind, int64_t{1} << 30));
            stream->skipFully(step);
            behind -= step;
        }
    } catch (...) {
        // The stream holds the same text, so it cannot end before a position the parse reached.
    }
}

void CParserBase::endText() noexcept {
    if (direct) {
        // The stream, made when asked for, stands where the parse ended.
        pendingPosition = (unitsStart + cursor) * 2;
        direct = false;
    }
    utf8 = nullptr;
    utf8Length = 0;
    utf8Next = 0;
    units = nullptr;
    length = 0;
    cursor = 0;
    unitsStart = 0;
}

void CParserBase::leaveText() {
    if (direct)
        leaveTextAt((unitsStart + cursor) * 2);
}

void CParserBase::leaveTextAt(int64_t position) {
    direct = false;
    utf8 = nullptr;
    makeStream(position);
}

bool CParserBase::hasMoreInStream() {
    if (direct)
        return nextUnits();
    return !stream->isEndOfStream();
}

char16_t CParserBase::peekInStream() {
    if (direct) {
        if (nextUnits())
            return units[cursor];
        throw CParseError(String("unexpected end of stream"));
    }
    uint8_t bytes[2];
    stream->restorePeeked();
    if (stream->peek(bytes, 2) < 2)
        throw CParseError(String("unexpected end of stream"));
    return static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
}

void CParserBase::advanceInStream(int32_t count) {
    if (direct && utf8 && count > 0) {
        // Across the window's end; when the text ends first, the stream skips from where this skip began.
        const int64_t start = (unitsStart + cursor) * 2;
        int32_t left = count;
        while (left > 0 && (cursor < length || nextUnits())) {
            const int32_t step = std::min(left, length - cursor);
            cursor += step;
            left -= step;
        }
        if (left == 0)
            return;
        leaveTextAt(start);
    }
    // Skipping past the end is the stream's failure to report, with its own error.
    leaveText();
    stream->skipFully(count * 2);
}

char16_t CParserBase::readCharInStream() {
    if (direct && nextUnits())
        return units[cursor++];
    leaveText();
    uint8_t bytes[2];
    stream->readFully(bytes, 2);
    return static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t CParserBase::copyUnits(char16_t* destination, int32_t count) {
    int32_t n = 0;
    while (n < count && (cursor < length || nextUnits())) {
        const int32_t step = std::min(count - n, length - cursor);
        std::copy(units + cursor, units + cursor + step, destination + n);
        cursor += step;
        n += step;
    }
    return n;
}

int32_t CParserBase::readChars(char16_t* destination, int32_t count) {
    if (direct)
        return copyUnits(destination, count);
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * 2);
    int32_t got = 0;
    for (int32_t n; got < count * 2 && (n = stream->read(bytes.data() + got, count * 2 - got)) > 0;)
        got += n;
    for (int32_t i = 0; i + 1 < got; i += 2)
        destination[i / 2] = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    return got / 2;
}

void CParserBase::readCharsFully(char16_t* destination, int32_t count) {
    if (direct && count >= 0 && count <= length - cursor) {
        std::copy(units + cursor, units + cursor + count, destination);
        cursor += count;
        return;
    }
    if (direct && utf8 && count > 0) {
        // Across the window's end; when the text ends first, the stream reads from where this read began.
        const int64_t start = (unitsStart + cursor) * 2;
        if (copyUnits(destination, count) == count)
            return;
        leaveTextAt(start);
    }
    leaveText();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max(count, 0)) * 2);
    stream->readFully(bytes.data(), count * 2);
    for (int32_t i = 0; i < count; ++i)
        destination[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

void CParserBase::expect(char16_t character) {
    if (!hasMore())
        throw CParseError(String("unexspected end of stream"));
    const char16_t found = readChar();
    if (found == character)
        return;
    // The position the stream would stand at after the read.
    const int64_t position = direct ? (unitsStart + cursor) * 2 : stream->getPosition();
    std::u16string message = u"Expected char '";
    message += character;
    message += u"' not found at postion ";
    for (char digit : std::to_string(position))
        message += static_cast<char16_t>(digit);
    message += u" - found '";
    message += found;
    message += u"'";
    throw CParseError(text(message));
}

void CParserBase::expectCaseless(char16_t character) {
    const char16_t upper = mapped(character, gUnicodeTable.getUpperDelta(character));
    const char16_t lower = mapped(character, gUnicodeTable.getLowerDelta(character));
    const char16_t next = peek();
    if (next == upper)
        expect(upper);
    else if (next == lower)
        expect(lower);
    else
        expect(character);
}

void CParserBase::skipIgnored() {
    while (hasMore()) {
        const char16_t next = peek();
        if (next != u'\t' && next != u'\n' && next != u'\r' && next != u' ')
            return;
        advance(1);
    }
    throw CParseError(String("end of stream found while advancing ignored chars"));
}

bool CParserBase::peekIsZero() {
    return hasMore() && peek() == u'0';
}

bool CParserBase::peekIsDigit() {
    if (!hasMore())
        return false;
    const char16_t next = peek();
    return next >= u'0' && next <= u'9';
}

bool CParserBase::peekIsNonZeroDigit() {
    if (!hasMore())
        return false;
    const char16_t next = peek();
    return next >= u'1' && next <= u'9';
}

int32_t CParserBase::digitValue(char16_t character, bool strict) {
    if (character >= u'0' && character <= u'9')
        return character - u'0';
    if (strict)
        throw CParseError(String("not a number value"));
    return -1;
}

}  // namespace zimra
