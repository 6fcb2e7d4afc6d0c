// Byte buffers to and from hexadecimal text.
#pragma once

#include <cstdint>

#include "zimra/IMemoryBlock.h"
#include "zimra/String.h"

namespace zimra {

// Two lower-case digits per byte, high nibble first; the empty text for no bytes.
String bytesToHex(const uint8_t* bytes, int32_t count);

// Decodes pairs of digits (either letter case) into the block from byte `offset` on; the block's size
// becomes offset plus the number of pairs, and an odd last character is ignored. A character that is no
// hexadecimal digit throws CParseError "Error parsing hex data." after the bytes before it were written.
void hexToBytes(const String& text, IMemoryBlock& block, int32_t offset);

}  // namespace zimra
