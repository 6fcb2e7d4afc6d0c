// Moving framework text to and from the UTF-16 and UTF-8 strings the drawing code works on.
#pragma once

#include <string>

#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace zimra::gui {

inline std::u16string toU16(const String& text) {
    const String wide = toWCharEncoded(text);
    const auto* units = reinterpret_cast<const char16_t*>(wide->getData());
    return std::u16string(units, static_cast<size_t>(wide->getByteLength()) / sizeof(char16_t));
}

inline String fromU16(const std::u16string& text) {
    return fromWChar(text.data(), static_cast<int32_t>(text.size()));
}

inline std::string toUtf8(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()), static_cast<size_t>(utf8->getByteLength()));
}

}  // namespace zimra::gui
