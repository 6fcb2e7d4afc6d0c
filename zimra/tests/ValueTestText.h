// Text helpers for the tests of the value classes: Strings from and to UTF-8 std::string.
#pragma once

#include <string>

#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace valuetest {

inline zimra::String str(const std::string& utf8) {
    static const char empty[1] = {0};
    return zimra::fromUTF8(utf8.empty() ? empty : utf8.data(), static_cast<int32_t>(utf8.size()));
}

inline std::string utf8(const zimra::String& text) {
    const zimra::String bytes = zimra::toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()),
                       static_cast<size_t>(bytes->getByteLength()));
}

}  // namespace valuetest
