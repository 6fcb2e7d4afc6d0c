// Byte buffers to and from hexadecimal text.
#include "zimra/HexText.h"

#include <memory>

#include "zimra/CInvalidArgError.h"
#include "zimra/CParseError.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

int digitValue(uint32_t c) {
    if (c >= '0' && c <= '9')
        return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<int>(c - 'A' + 10);
    throw CParseError(String("Error parsing hex data."));
}

}  // namespace

String bytesToHex(const uint8_t* bytes, int32_t count) {
    if (count < 0 || count > INT32_MAX / 2)
        throw CInvalidArgError(String("count"), String("bytesToHex"));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::unique_ptr<char[]> text(new char[2 * static_cast<size_t>(count) + 1]);
    for (int32_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[bytes[i] >> 4];
        text[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    text[2 * static_cast<size_t>(count)] = 0;
    return fromCodePage(text.get(), 2 * count);
}

void hexToBytes(const String& text, IMemoryBlock& block, int32_t offset) {
    // Code points, so that the pairs are counted in characters whatever the text's storage.
    const String utf32 = toUTF32(text);
    const auto* chars = reinterpret_cast<const uint32_t*>(utf32->getData());
    const int32_t pairs = utf32->getByteLength() / 4 / 2;
    if (offset < 0 || pairs > INT32_MAX - offset)
        throw CInvalidArgError(String("offset"), String("hexToBytes"));
    block.setSize(offset + pairs);
    uint8_t* out = block.getData() + offset;
    for (int32_t i = 0; i < pairs; ++i)
        out[i] = static_cast<uint8_t>(16 * digitValue(chars[2 * i]) + digitValue(chars[2 * i + 1]));
}

}  // namespace zimra
