// Small text helpers shared by the value classes.
#include "ValueText.h"

#include "zimra/CUnicodeTable.h"
#include "zimra/StringConversion.h"

namespace zimra::valuetext {

std::u16string toU16(const String& text) {
    const String wide = toWCharEncoded(text);
    return std::u16string(reinterpret_cast<const char16_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 2);
}

std::u32string toU32(const String& text) {
    const String wide = toUTF32(text);
    return std::u32string(reinterpret_cast<const char32_t*>(wide->getData()),
                          static_cast<size_t>(wide->getByteLength()) / 4);
}

std::string toUtf8(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()),
                       static_cast<size_t>(utf8->getByteLength()));
}

String fromU16(std::u16string_view text) {
    static const char16_t empty[1] = {0};
    return fromWChar(text.empty() ? empty : text.data(), static_cast<int32_t>(text.size()));
}

String fromU32(std::u32string_view text) {
    static const char32_t empty[1] = {0};
    return zimra::fromUTF32(text.empty() ? empty : text.data(), static_cast<int32_t>(text.size()));
}

String fromUtf8(std::string_view text) {
    static const char empty[1] = {0};
    return zimra::fromUTF8(text.empty() ? empty : text.data(), static_cast<int32_t>(text.size()));
}

bool isNull(const String& text) { return text->isNull(); }

int32_t length(const String& text) { return text->getLength(); }

int32_t compare(const String& a, const String& b) {
    const std::u32string x = toU32(a);
    const std::u32string y = toU32(b);
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

char32_t toLower(char32_t cp) {
    return static_cast<char32_t>(static_cast<int64_t>(cp) + gUnicodeTable.getLowerDelta(cp));
}

String toLower(const String& text) {
    std::u32string units = toU32(text);
    for (char32_t& cp : units)
        cp = toLower(cp);
    return fromU32(units);
}

int32_t compareNoCase(const String& a, const String& b) {
    std::u32string x = toU32(a);
    std::u32string y = toU32(b);
    for (char32_t& cp : x)
        cp = toLower(cp);
    for (char32_t& cp : y)
        cp = toLower(cp);
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace zimra::valuetext
