// Bytes to and from standard Base64 text in one call.
#pragma once

#include <cstdint>

#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// The 64 digits of standard Base64, by value.
inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The standard alphabet with '=' padding, no line breaks.
String base64Encode(const void* bytes, int32_t length);

// Reads what base64Encode writes. Blanks and line breaks between the characters are skipped, and a last
// group without its padding is read as if it had it. Any other character outside the alphabet, padding
// before the end, or a lone character in the last group raise CParseError "Error parsing Base64 data.":
// damaged text never turns into other bytes. The block comes from the memory manager when one is given.
P<IMemoryBlock> base64Decode(const char* text, int32_t length, IMemoryManager* memoryManager = nullptr);

}  // namespace zimra
