// Floating-point numbers to and from text, the same in every process locale.
#include "zimra/FloatText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "ValueText.h"
#include "zimra/CParseError.h"

namespace zimra {

namespace {

[[noreturn]] void failParse() { throw CParseError(String("Error parsing floating point value.")); }

// The process locale's decimal point when it is one character other than '.', else 0. Texts written
// by a user in that locale are accepted as well as the locale-free form the framework writes.
char32_t localeDecimalPoint() {
    const lconv* conventions = std::localeconv();
    if (!conventions || !conventions->decimal_point || !*conventions->decimal_point)
        return 0;
    const std::u32string point = valuetext::toU32(valuetext::fromUtf8(conventions->decimal_point));
    return point.size() == 1 && point[0] != U'.' ? point[0] : 0;
}

// The "C" locale, so that the conversion itself never depends on the process locale.
locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

}  // namespace

String fromDouble(double value) {
    if (std::isnan(value))
        return String("nan");
    if (std::isinf(value))
        return String(value < 0 ? "-inf" : "inf");
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return valuetext::fromUtf8(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

double parseDouble(const String& text) {
    const std::u32string chars = valuetext::toU32(text);
    if (!chars.empty() && (chars[0] == U' ' || chars[0] == U'\t'))
        failParse();
    const char32_t altPoint = localeDecimalPoint();

    // The number is copied into plain "C" form as it is scanned, so that the conversion reads exactly
    // the characters that were accepted, whatever letter introduced the exponent.
    std::string number;
    size_t pos = 0;
    const auto at = [&](size_t i) { return i < chars.size() ? chars[i] : char32_t(0); };
    if (at(pos) == U'-' || at(pos) == U'+') {
        if (at(pos) == U'-')
            number += '-';
        ++pos;
    }
    bool anyDigit = false;
    std::string digits;
    while (isDigit(at(pos))) {
        digits += static_cast<char>(at(pos++));
        anyDigit = true;
    }
    number += digits.empty() ? "0" : digits;
    if (at(pos) == U'.' || (altPoint && at(pos) == altPoint)) {
        ++pos;
        std::string fraction;
        while (isDigit(at(pos))) {
            fraction += static_cast<char>(at(pos++));
            anyDigit = true;
        }
        if (!fraction.empty())
            number += "." + fraction;
    }
    if (!anyDigit)
        failParse();
    const char32_t e = at(pos);
    if (e == U'E' || e == U'e' || e == U'D' || e == U'd') {
        ++pos;
        std::string exponent;
        if (at(pos) == U'-' || at(pos) == U'+')
            exponent += static_cast<char>(at(pos++));
        std::string expDigits;
        while (isDigit(at(pos)))
            expDigits += static_cast<char>(at(pos++));
        // An exponent letter without digits is accepted and means nothing.
        if (!expDigits.empty())
            number += "e" + exponent + expDigits;
    }
    if (pos != chars.size())
        failParse();
    return strtod_l(number.c_str(), nullptr, cLocale());
}

double parseDouble(const String& text, double defaultValue) {
    try {
        return parseDouble(text);
    } catch (const CException&) {
        return defaultValue;
    }
}

bool isAllDigits(const String& text) {
    const std::u32string chars = valuetext::toU32(text);
    if (chars.empty())
        return false;
    for (char32_t c : chars) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

double roundHalfUp(double value) { return std::floor(value + 0.5); }

}  // namespace zimra
