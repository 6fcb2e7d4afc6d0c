// The framework's four-part version number.
#include "zimra/CVersion.h"

#include <limits>
#include <string>

#include "ValueText.h"
#include "zimra/CException.h"
#include "zimra/CParseError.h"
#include "zimra/CStringTokenizerEnum.h"

namespace zimra {

namespace {

[[noreturn]] void failInteger() { throw CParseError(String("Error parsing integer.")); }

// A whole decimal number with an optional sign. Numbers beyond 32 bits are refused rather than wrapped,
// so that no version reads as a different one.
int32_t parsePart(const String& token) {
    const std::u16string text = valuetext::toU16(token);
    size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';
    if (pos == text.size())
        failInteger();
    int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < u'0' || text[pos] > u'9')
            failInteger();
        value = value * 10 + (text[pos] - u'0');
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            failInteger();
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int32_t>::max())
        failInteger();
    return static_cast<int32_t>(value);
}

}  // namespace

CVersion::CVersion(int32_t major, int32_t minor, int32_t build, int32_t revision)
    : major(major), minor(minor), build(build), revision(revision) {}

CVersion CVersion::parse(const String& text) {
    int32_t parts[4] = {0, 0, 0, 0};
    CStringTokenizerEnum tokens(text, u'.');
    int count = 0;
    while (tokens.hasMoreTokens()) {
        const String token = tokens.nextToken();
        if (count == 4)
            failInteger();
        parts[count++] = parsePart(token);
    }
    return CVersion(parts[0], parts[1], parts[2], parts[3]);
}

CVersion CVersion::parseOr(const String& text, const CVersion& defaultVersion) {
    try {
        return parse(text);
    } catch (const CException&) {
        return defaultVersion;
    }
}

String CVersion::toString() const {
    return valuetext::fromUtf8(std::to_string(major) + "." + std::to_string(minor) + "." +
                               std::to_string(build) + "." + std::to_string(revision));
}

}  // namespace zimra
