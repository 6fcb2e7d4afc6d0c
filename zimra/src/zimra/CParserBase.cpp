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
#include "zimra/CUnicodeTable.h"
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

void CParserBase::beginText(const String& text) {
    // The same units the stream serves, in native order: the stream's little-endian bytes combine to them.
    source = toUTF16Encoded(text);
    if constexpr (std::endian::native == std::endian::little) {
        // The stream reads the text's own bytes, which it keeps alive: a parse copies no text.
        auto* bytes = const_cast<uint8_t*>(source->getData());
        const P<IMemoryBlock> block = create<CMemoryBlock>(source->getByteLength(), bytes, P<IBase>(source.get()));
        stream = create<CPeekableInStream>(P<IInStream>(create<CMemoryIOStream>(block)));
    } else {
        stream = create<CPeekableInStream>(P<IInStream>(create<CStringInStream>(source)));
    }
    units = reinterpret_cast<const char16_t*>(source->getData());
    length = source->getByteLength() / 2;
    cursor = 0;
    direct = true;
}

void CParserBase::endText() noexcept {
    leaveText();
    source = String();
    units = nullptr;
    length = 0;
    cursor = 0;
}

void CParserBase::leaveText() noexcept {
    if (!direct)
        return;
    direct = false;
    try {
        // In steps that keep the byte counts within 32 bits however long the text.
        int64_t behind = int64_t{cursor} * 2 - stream->getPosition();
        while (behind > 0) {
            const int32_t step = static_cast<int32_t>(std::min<int64_t>(behind, int64_t{1} << 30));
            stream->skipFully(step);
            behind -= step;
        }
    } catch (...) {
        // The stream holds the same text, so it cannot end before a position the parse reached.
    }
}

bool CParserBase::hasMoreInStream() {
    return !stream->isEndOfStream();
}

char16_t CParserBase::peekInStream() {
    if (direct)  // at the end of the text
        throw CParseError(String("unexpected end of stream"));
    uint8_t bytes[2];
    stream->restorePeeked();
    if (stream->peek(bytes, 2) < 2)
        throw CParseError(String("unexpected end of stream"));
    return static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
}

void CParserBase::advanceInStream(int32_t count) {
    // Skipping past the end is the stream's failure to report, with its own error.
    leaveText();
    stream->skipFully(count * 2);
}

char16_t CParserBase::readCharInStream() {
    leaveText();
    uint8_t bytes[2];
    stream->readFully(bytes, 2);
    return static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
}

int32_t CParserBase::readChars(char16_t* destination, int32_t count) {
    if (direct) {
        const int32_t n = std::min(count, length - cursor);
        std::copy(units + cursor, units + cursor + n, destination);
        cursor += n;
        return n;
    }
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
    const int64_t position = direct ? int64_t{cursor} * 2 : stream->getPosition();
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
