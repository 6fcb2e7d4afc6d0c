// The character-level operations of the framework's text parsers.
#include "zimra/CParserBase.h"

#include <string>

#include "zimra/CParseError.h"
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

bool CParserBase::hasMore() {
    return !stream->isEndOfStream();
}

char16_t CParserBase::peek() {
    uint8_t bytes[2];
    stream->restorePeeked();
    if (stream->peek(bytes, 2) < 2)
        throw CParseError(String("unexpected end of stream"));
    return static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
}

void CParserBase::advance(int32_t count) {
    stream->skipFully(count * 2);
}

void CParserBase::expect(char16_t character) {
    if (!hasMore())
        throw CParseError(String("unexspected end of stream"));
    uint8_t bytes[2];
    stream->readFully(bytes, 2);
    const auto found = static_cast<char16_t>(bytes[0] | (bytes[1] << 8));
    if (found == character)
        return;
    std::u16string message = u"Expected char '";
    message += character;
    message += u"' not found at postion ";
    for (char digit : std::to_string(stream->getPosition()))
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
