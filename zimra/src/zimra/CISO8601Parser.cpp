// The ISO 8601 date and time reader: date, time, fraction and zone, each with its own error texts.
#include "zimra/CISO8601Parser.h"

#include "zimra/CParseError.h"
#include "zimra/CStringFormat.h"
#include "zimra/CStringInStream.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

bool isDigit(char16_t character) {
    return character >= u'0' && character <= u'9';
}

}  // namespace

CDateTime CISO8601Parser::parse(const String& text) {
    stream = create<CPeekableInStream>(P<IInStream>(create<CStringInStream>(text)));
    parseDate();
    if (hasMore()) {
        const char16_t next = peek();
        if (next != u' ' && next != u'T')
            failPositioned("' ' or 'T' expected");
        advance(1);
        parseTime();
    }
    return CDateTime(year, month, day, hour, minute, second, utc ? CDateTime::kUtc : zoneMinutes);
}

void CISO8601Parser::parseDate() {
    century = readTwoDigits(0, 99, "'date-century' must be 2 digits (00-99) at '%d'",
                            "'date-century' must be 2 digits (00-99) at '%d'", false);
    decade = readOneDigit("'date-decade' must be 1 digits (0-9) at '%d'");
    yearDigit = readOneDigit("'date-decade' must be 1 digits (0-9) at '%d'");
    year = century * 100 + decade * 10 + yearDigit;
    separator(u'-', "'datepart-fullyear' expected ':' or '' but '%s' found at '%d'");
    month = readTwoDigits(1, 12, "No valid month found", "No valid month found", true);
    separator(u'-', "'datespec-full' expected '-' or '' but '%s' found at '%d'");
    day = readTwoDigits(1, 31, "No valid day found", "No valid day found", true);
}

void CISO8601Parser::parseTime() {
    hour = readTwoDigits(0, 24, "Time hour must be 2 digits at '%d'", "Time hour only 00-24 allowed at '%d'", false);
    separator(u':', "'timespec-hour' expected ':' or '' but '%s' found at '%d'");
    minute = readTwoDigits(0, 59, "Time minutes must be 2 digits at '%d'", "Time minutes only 00-59 allowed at '%d'",
                           false);
    separator(u':', "'timespec-hour' expected ':' or '' but '%s' found at '%d'");
    second = readTwoDigits(0, 60, "Time seconds must be 2 digits at '%d'",
                           "Time seconds only 00-58, 00-59, 00-60 (based on leap-second rules) allowed at '%d'",
                           false);
    if (hasMore() && (peek() == u',' || peek() == u'.')) {
        advance(1);
        // The fraction is not part of the result; keeping its first nine digits bounds the number.
        int32_t digits = 0;
        while (peekIsDigit()) {
            if (digits++ < 9)
                fraction = fraction * 10 + (peek() - u'0');
            advance(1);
        }
    }
    if (hasMore())
        parseZone();
}

void CISO8601Parser::parseZone() {
    const char16_t sign = peek();
    if (sign == u'Z')
        return;
    utc = false;
    if (sign != u'+' && sign != u'-')
        return;
    advance(1);
    const int32_t hours = readTwoDigits(0, 24, "Time hour must be 2 digits at '%d'",
                                        "Time hour only 00-24 allowed at '%d'", false);
    if (peek() == u':')
        advance(1);
    const int32_t minutes = readTwoDigits(0, 59, "Time minutes must be 2 digits at '%d'",
                                          "Time minutes only 00-59 allowed at '%d'", false);
    zoneMinutes = hours * 60 + minutes;
    if (sign == u'-')
        zoneMinutes = -zoneMinutes;
}

int32_t CISO8601Parser::readTwoDigits(int32_t low, int32_t high, const char* tooFew, const char* outOfRange,
                                      bool positioned) {
    if (!peekIsDigit())
        positioned ? failPositioned(tooFew) : fail(tooFew);
    int32_t value = 0;
    int32_t count = 0;
    while (count < 2 && peekIsDigit()) {
        value = value * 10 + (peek() - u'0');
        advance(1);
        ++count;
    }
    if (count != 2)
        positioned ? failPositioned(tooFew) : fail(tooFew);
    if (value < low || value > high)
        positioned ? failPositioned(outOfRange) : fail(outOfRange);
    return value;
}

int32_t CISO8601Parser::readOneDigit(const char* message) {
    if (!peekIsDigit())
        fail(message);
    const int32_t value = peek() - u'0';
    advance(1);
    return value;
}

void CISO8601Parser::separator(char16_t skipped, const char* message) {
    const char16_t looked = peek();
    if (looked == skipped)
        advance(1);
    if (!hasMore() || !isDigit(peek()))
        failWithCharacter(message, looked);
}

void CISO8601Parser::fail(const char* message) {
    throw CParseError(CStringFormat(String(message)).pushInt(stream->getPosition()).toString());
}

void CISO8601Parser::failWithCharacter(const char* message, char16_t found) {
    throw CParseError(
        CStringFormat(String(message)).pushString(fromWChar(&found, 1)).pushInt(stream->getPosition()).toString());
}

void CISO8601Parser::failPositioned(const char* message) {
    throw CParseError(String(message), stream->getPosition());
}

}  // namespace zimra
