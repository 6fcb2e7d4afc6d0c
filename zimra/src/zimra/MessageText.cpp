// Assembling the framework's message texts.
#include "MessageText.h"

#include <cstdint>
#include <stdexcept>

#include "zimra/ICharEncoding.h"
#include "zimra/StringConversion.h"

namespace zimra::detail {

std::string utf8Of(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}

std::u32string codePointsOf(const String& text) {
    const uint8_t* data = text->getData();
    const int32_t length = text->getByteLength();
    const P<ICharEncoding> encoding = text->getEncoding();
    std::u32string chars;
    chars.reserve(static_cast<size_t>(text->getLength()));
    uint32_t cp;
    for (int32_t at = encoding->decodeNextValidChar(cp, data, length, 0); at >= 0;
         at = at < length ? encoding->decodeNextValidChar(cp, data, length, at) : -1)
        chars.push_back(static_cast<char32_t>(cp));
    return chars;
}

int32_t encodeUtf8(uint32_t cp, uint8_t* out) noexcept {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = 0xFFFD;
    if (cp < 0x80) {
        out[0] = static_cast<uint8_t>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | cp >> 6);
        out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | cp >> 12);
        out[1] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | cp >> 18);
    out[1] = static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return 4;
}

void appendUtf8(std::string& out, uint32_t cp) {
    uint8_t bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(encodeUtf8(cp, bytes)));
}

String replaceAll(const String& text, std::string_view placeholder, const String& value) {
    if (placeholder.empty())
        return text;
    const std::string source = utf8Of(text);
    size_t found = source.find(placeholder);
    if (found == std::string::npos)
        return text;
    const std::string replacement = utf8Of(value);
    std::string result;
    size_t from = 0;
    // UTF-8 never hides an ASCII placeholder inside another character, so a byte search is exact.
    while (found != std::string::npos) {
        result.append(source, from, found - from);
        result += replacement;
        from = found + placeholder.size();
        found = source.find(placeholder, from);
    }
    result.append(source, from, std::string::npos);
    return fromUTF8(result);
}

}  // namespace zimra::detail
