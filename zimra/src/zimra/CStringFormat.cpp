// The printf-style message formatter: template scanning, typed pushes and its own integer printing.
#include "zimra/CStringFormat.h"

#include <algorithm>
#include <cstring>

#include "MessageText.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

constexpr size_t kEnd = std::u32string::npos;

bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// Digits of a non-negative number, 0 for the value 0.
int32_t digitCount(uint64_t magnitude, uint32_t radix) {
    int32_t n = 0;
    for (; magnitude != 0; magnitude /= radix)
        ++n;
    return n;
}

}  // namespace

CStringFormat::CStringFormat(const String& formatTemplate)
    : formatTemplate(formatTemplate), templateChars(detail::codePointsOf(formatTemplate)) {
    goToNextFormatField();
}

CStringFormat::~CStringFormat() = default;

void CStringFormat::fail(const char* method, const char* what) const {
    throw CInvalidArgError(fromUTF8(what + detail::utf8Of(formatTemplate) + "'"), String(method));
}

int32_t CStringFormat::takeFieldLength(int64_t value, const char* method, const char* what) const {
    if (value < 0)
        return 0;
    if (value > kMaxFieldLength)
        fail(method, what);
    return static_cast<int32_t>(value);
}

void CStringFormat::appendLiteral(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        detail::appendUtf8(result, templateChars[i]);
}

void CStringFormat::goToNextFormatField() {
    if (position == kEnd)
        return;
    kind = kNone;
    conversion = 0;
    widthFromArgument = precisionFromArgument = false;
    width = precision = -1;
    zeroFlag = minusFlag = hashFlag = plusFlag = spaceFlag = false;
    specLength = 1;

    const size_t n = templateChars.size();
    size_t scan = position;
    size_t percent = templateChars.find(U'%', scan);
    while (percent != kEnd && percent + 1 < n && templateChars[percent + 1] == U'%') {
        appendLiteral(scan, percent + 1);
        scan = percent + 2;
        percent = templateChars.find(U'%', scan);
    }
    if (percent == kEnd) {
        appendLiteral(scan, n);
        position = kEnd;
        return;
    }
    appendLiteral(scan, percent);

    const char* const scanner = "CStringFormat::goToNextFormatField";
    size_t i = percent + 1;
    for (int32_t flags = 0; i < n; ++i) {
        const char32_t c = templateChars[i];
        bool* flag = c == U'-' ? &minusFlag
                     : c == U'+' ? &plusFlag
                     : c == U'0' ? &zeroFlag
                     : c == U' ' ? &spaceFlag
                     : c == U'#' ? &hashFlag
                                 : nullptr;
        if (!flag)
            break;
        if (++flags > 5)
            fail(scanner, "too many field flags specified in '");
        *flag = true;
        spec[specLength++] = static_cast<char>(c);
    }

    // Widths and precisions are read with a bound, so that a long digit run neither overflows nor asks for
    // a field of gigabytes.
    auto readNumber = [&](const char* tooLarge) {
        int64_t value = 0;
        for (; i < n && isDigit(templateChars[i]); ++i) {
            value = value * 10 + (templateChars[i] - U'0');
            if (value > kMaxFieldLength)
                fail(scanner, tooLarge);
        }
        return static_cast<int32_t>(value);
    };
    if (i < n && templateChars[i] == U'*') {
        widthFromArgument = true;
        ++i;
    } else if (i < n && templateChars[i] >= U'1' && templateChars[i] <= U'9') {
        width = readNumber("field width too large in '");
    }
    if (i < n && templateChars[i] == U'.') {
        ++i;
        if (i < n && templateChars[i] == U'*') {
            precisionFromArgument = true;
            ++i;
        } else {
            precision = readNumber("field precision too large in '");
        }
    }

    // Length modifiers say nothing here: every push carries its own type.
    if (i < n) {
        const char32_t c = templateChars[i];
        if (c == U'h' || c == U'l') {
            ++i;
            if (i < n && templateChars[i] == c)
                ++i;
        } else if (c == U'L' || c == U'j' || c == U'z' || c == U't') {
            ++i;
        } else if (c == U'I') {
            if (i + 2 < n && templateChars[i + 1] == U'6' && templateChars[i + 2] == U'4')
                i += 3;
            else
                fail(scanner, "invalid format string in '");
        }
    }

    if (i >= n)
        fail(scanner, "invalid format string in '");
    switch (templateChars[i]) {
    case U'c':
    case U'C':
        kind = kCharacter;
        break;
    case U'd':
    case U'i':
    case U'o':
    case U'u':
    case U'x':
    case U'X':
        kind = kInteger;
        break;
    case U'e':
    case U'E':
    case U'f':
    case U'g':
    case U'G':
        kind = kFloating;
        break;
    case U's':
    case U'S':
        kind = kString;
        break;
    default:
        fail(scanner, "invalid format string in '");
    }
    conversion = static_cast<char>(templateChars[i]);
    position = i + 1;
}

void CStringFormat::doInt(int64_t value, bool isSigned) {
    const char* const method = "CStringFormat::doInt";
    if (widthFromArgument) {
        width = takeFieldLength(value, method, "field width too large in '");
        widthFromArgument = false;
        return;
    }
    if (precisionFromArgument) {
        precision = takeFieldLength(value, method, "field precision too large in '");
        precisionFromArgument = false;
        return;
    }
    switch (kind) {
    case kFloating:
        doDouble(isSigned ? static_cast<double>(value) : static_cast<double>(static_cast<uint64_t>(value)));
        return;
    case kCharacter:
        formatCharacter(static_cast<uint32_t>(value));
        return;
    case kInteger:
        formatInteger(value, isSigned);
        goToNextFormatField();
        return;
    default:
        fail(method, "argument does not match the field's format specification for '");
    }
}

void CStringFormat::formatInteger(int64_t value, bool isSigned) {
    const uint32_t radix = conversion == 'x' || conversion == 'X' ? 16 : conversion == 'o' ? 8 : 10;
    const char* digits = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
    const bool signedDecimal = radix == 10 && isSigned;
    const bool negative = signedDecimal && value < 0;
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);

    const int32_t n = digitCount(magnitude, radix);
    const int32_t prefix = !hashFlag ? 0 : radix == 16 ? 2 : radix == 8 ? 1 : 0;
    int32_t e = (precision < 0 ? std::max(n, 1) : std::max(n, precision)) + prefix;
    int32_t leading = 0;
    int32_t trailing = 0;
    if (e < width) {
        if (minusFlag)
            trailing = width - e;
        else if (zeroFlag)
            e = width;
        else
            leading = width - e;
    }

    std::string field(static_cast<size_t>(leading), ' ');
    if (signedDecimal) {
        if (negative)
            field += '-';
        else if (plusFlag)
            field += '+';
        else if (spaceFlag)
            field += ' ';
    }
    if (prefix > 0)
        field += '0';
    if (prefix > 1)
        field += conversion;
    field.append(static_cast<size_t>(e - prefix), '0');
    uint64_t rest = magnitude;
    for (size_t at = field.size(); rest != 0; rest /= radix)
        field[--at] = digits[rest % radix];
    field.append(static_cast<size_t>(trailing), ' ');
    result += field;
}

void CStringFormat::formatCharacter(uint32_t code) {
    // Above ASCII the code point is a one-character text under the string rules.
    if (code > 127) {
        kind = kString;
        formatText(std::u32string(1, static_cast<char32_t>(code)));
        return;
    }
    const int32_t fill = width > 1 ? width - 1 : 0;
    if (!minusFlag)
        result.append(static_cast<size_t>(fill), ' ');
    if (code != 0)
        result += static_cast<char>(code);
    if (minusFlag)
        result.append(static_cast<size_t>(fill), ' ');
    goToNextFormatField();
}

void CStringFormat::doDouble(double value) {
    const char* const method = "CStringFormat::doDouble";
    if (widthFromArgument)
        fail(method, "expected integer value (field width) in '");
    if (precisionFromArgument)
        fail(method, "expected integer value (field precision) in '");
    if (kind != kFloating)
        fail(method, "argument does not match the field's format specification for '");

    char fieldSpec[sizeof spec];
    std::memcpy(fieldSpec, spec, static_cast<size_t>(specLength));
    int32_t length = specLength;
    char number[16];
    if (width != -1) {
        const int32_t digits = formatInCLocale(number, sizeof number, "%d", width);
        std::memcpy(fieldSpec + length, number, static_cast<size_t>(digits));
        length += digits;
    }
    if (precision != -1) {
        fieldSpec[length++] = '.';
        const int32_t digits = formatInCLocale(number, sizeof number, "%d", precision);
        std::memcpy(fieldSpec + length, number, static_cast<size_t>(digits));
        length += digits;
    }
    fieldSpec[length++] = conversion;
    fieldSpec[length] = 0;

    const int32_t magnitudeRoom = conversion == 'f' || conversion == 'g' || conversion == 'G' ? 308 : 1;
    const size_t needed = static_cast<size_t>(std::max(width, magnitudeRoom) + (precision < 0 ? 20 : precision) +
                                              1 + (conversion == 'f' ? 0 : 21) + 21);
    if (buffer.size() < needed)
        buffer.assign(needed, 0);
    // The "C" numeric locale: the decimal separator is a point whatever the user's locale.
    formatInCLocale(buffer.data(), buffer.size(), fieldSpec, value);
    result.append(buffer.data(), std::strlen(buffer.data()));
    goToNextFormatField();
}

void CStringFormat::doChar(int32_t code) {
    if (kind == kInteger || widthFromArgument || precisionFromArgument) {
        doInt(static_cast<int64_t>(static_cast<uint32_t>(code)), true);
        return;
    }
    if (kind != kCharacter)
        fail("CStringFormat::doChar", "argument does not match the field's format specification for '");
    formatCharacter(static_cast<uint32_t>(code));
}

void CStringFormat::doString(const String& text) {
    const char* const method = "CStringFormat::doString";
    if (widthFromArgument)
        fail(method, "expected integer value (field width) in '");
    if (precisionFromArgument)
        fail(method, "expected integer value (field precision) in '");
    if (kind != kString)
        fail(method, "argument does not match the field's format specification for '");
    formatText(detail::codePointsOf(text));
}

void CStringFormat::formatText(const std::u32string& chars) {
    const size_t length = chars.size();
    if (precision >= 0 && static_cast<size_t>(precision) < length) {
        for (size_t i = 0; i < static_cast<size_t>(precision); ++i)
            detail::appendUtf8(result, chars[i]);
    } else {
        const size_t fill = width > 0 && static_cast<size_t>(width) > length ? width - length : 0;
        const char pad = zeroFlag ? '0' : ' ';
        if (!minusFlag)
            result.append(fill, pad);
        for (char32_t c : chars)
            detail::appendUtf8(result, c);
        if (minusFlag)
            result.append(fill, pad);
    }
    goToNextFormatField();
}

String CStringFormat::toString() const {
    if (kind != kNone || widthFromArgument || precisionFromArgument)
        throw CInvalidObjectStateError(String("CStringFormat: not all parameters have been pushed in yet."));
    return fromUTF8(result);
}

}  // namespace zimra
