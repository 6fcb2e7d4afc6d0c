// Reading integers from Strings in radixes 2 to 36, and writing them as decimal text.
#include <cstdio>
#include <type_traits>

#include "StringOps.h"
#include "zimra/CException.h"
#include "zimra/CParseError.h"
#include "zimra/CStringFormat.h"

namespace zimra {

namespace {

[[noreturn]] void failParse() { throw CParseError(String("Error parsing integer.")); }

int32_t digitValue(uint32_t cp) {
    if (cp >= '0' && cp <= '9')
        return static_cast<int32_t>(cp - '0');
    if (cp >= 'a' && cp <= 'z')
        return static_cast<int32_t>(cp - 'a' + 10);
    if (cp >= 'A' && cp <= 'Z')
        return static_cast<int32_t>(cp - 'A' + 10);
    return 99;
}

// The whole text as a number, with an optional sign when Signed. Arithmetic is unsigned so that
// an overflow wraps as the reading defines instead of being undefined.
template <class U, bool Signed>
U parseWhole(const String& text, int radix) {
    const detail::Text t = detail::textOf(*text);
    return detail::withCodec(t, [&](const auto& c) -> U {
        int32_t pos = 0;
        int32_t used = 0;
        uint32_t cp;
        int32_t next = c.next(cp, t.data, t.byteLength, pos);
        bool negative = false;
        if (Signed && next >= 0 && (cp == '-' || cp == '+')) {
            negative = cp == '-';
            ++used;
            pos = next;
            next = c.next(cp, t.data, t.byteLength, pos);
        }
        U value = 0;
        int32_t digits = 0;
        while (next >= 0) {
            const int32_t digit = digitValue(cp);
            if (digit >= radix)
                break;
            value = static_cast<U>(value * static_cast<U>(radix) + static_cast<U>(digit));
            ++digits;
            pos = next;
            next = c.next(cp, t.data, t.byteLength, pos);
        }
        if (digits == 0 || used + digits != t.length)
            failParse();
        return negative ? static_cast<U>(U(0) - value) : value;
    });
}

}  // namespace

int32_t String::parseInt(const String& text, int radix) {
    return static_cast<int32_t>(parseWhole<uint32_t, true>(text, radix));
}

int32_t String::parseInt(const String& text, int32_t defaultValue, int radix) {
    try {
        return parseInt(text, radix);
    } catch (const CException&) {
        return defaultValue;
    }
}

uint32_t String::parseUInt(const String& text, int radix) {
    return parseWhole<uint32_t, false>(text, radix);
}

int64_t String::parseInt64(const String& text, int radix) {
    return static_cast<int64_t>(parseWhole<uint64_t, true>(text, radix));
}

int64_t String::parseInt64(const String& text, int64_t defaultValue, int radix) {
    try {
        return parseInt64(text, radix);
    } catch (const CException&) {
        return defaultValue;
    }
}

uint64_t String::parseUInt64(const String& text, int radix) {
    return parseWhole<uint64_t, false>(text, radix);
}

String String::fromInt(int32_t value) {
    char narrow[16];
    const int n = std::snprintf(narrow, sizeof narrow, "%d", value);
    char16_t wide[16];
    for (int i = 0; i <= n; ++i)
        wide[i] = static_cast<char16_t>(narrow[i]);
    return String(static_cast<const char16_t*>(wide));
}

String String::fromInt(int64_t value) {
    CStringFormat format(String("%d"));
    format.pushInt(value);
    return format.toString();
}

}  // namespace zimra
