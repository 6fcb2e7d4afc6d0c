// Re-encoding text from one character encoding into another, with direct paths for the common pairs.
#pragma once

#include <cstdint>

#include "zimra/ICharEncoding.h"

namespace zimra::detail {

struct TranscodedText {
    uint8_t* buffer;     // new[]-allocated, the target's zero character after the text
    int32_t byteLength;  // without the zero character
    int32_t length;      // characters
};

// Every character the source decodes (invalid units are skipped) that the target can encode is
// written; the others are left out. Throws std::length_error when the result would not fit a
// string's 32-bit byte length, and the allocator's exception when memory runs out.
TranscodedText transcode(const uint8_t* data, int32_t byteLength, const ICharEncoding& from,
                         const ICharEncoding& to);

// The same for the two pairs the outside world needs most. The destination must hold
// 2 x byteLength bytes (UTF-8 to UTF-16) or 3 x (byteLength / 2) bytes (UTF-16 to UTF-8); the
// result is the number of bytes written, chars receives the number of characters.
int32_t utf8ToUtf16(const uint8_t* data, int32_t byteLength, uint8_t* out, int32_t& chars);
int32_t utf16ToUtf8(const uint8_t* data, int32_t byteLength, uint8_t* out, int32_t& chars);

// Raised where a text would be longer than a string's 32-bit byte length can say.
[[noreturn]] void throwTextTooLong();

}  // namespace zimra::detail
