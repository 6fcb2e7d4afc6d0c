// Bytes to and from standard Base64 text.
#include "zimra/Base64.h"

#include <string>

#include "ValueText.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CParseError.h"
#include "zimra/Create.h"

namespace zimra {

namespace {

[[noreturn]] void failDecode() { throw CParseError(String("Error parsing Base64 data.")); }

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

String base64Encode(const void* bytes, int32_t length) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    if (length > 0)
        out.reserve(static_cast<size_t>(length + 2) / 3 * 4);
    int32_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        out += kBase64Alphabet[group >> 18];
        out += kBase64Alphabet[(group >> 12) & 63];
        out += kBase64Alphabet[(group >> 6) & 63];
        out += kBase64Alphabet[group & 63];
    }
    if (length - i == 1) {
        out += kBase64Alphabet[in[i] >> 2];
        out += kBase64Alphabet[(in[i] & 3) << 4];
        out += "==";
    } else if (length - i == 2) {
        out += kBase64Alphabet[in[i] >> 2];
        out += kBase64Alphabet[((in[i] & 3) << 4) | (in[i + 1] >> 4)];
        out += kBase64Alphabet[(in[i + 1] & 15) << 2];
        out += '=';
    }
    return valuetext::fromUtf8(out);
}

P<IMemoryBlock> base64Decode(const char* text, int32_t length, IMemoryManager* memoryManager) {
    std::string bytes;
    uint32_t group = 0;
    int filled = 0;   // characters of the current group
    int padding = 0;  // '=' seen; only more '=' and blanks may follow
    for (int32_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (isBlank(c))
            continue;
        if (c == '=') {
            // Padding completes a group of two or three characters.
            if (filled < 2 || filled + padding >= 4)
                failDecode();
            ++padding;
            continue;
        }
        const int value = valueOf(c);
        if (value < 0 || padding > 0)
            failDecode();
        group = group << 6 | static_cast<uint32_t>(value);
        if (++filled == 4) {
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            filled = 0;
        }
    }
    if (filled == 1)
        failDecode();
    if (filled == 2) {
        bytes += static_cast<char>(group >> 4);
    } else if (filled == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    if (padding > 0 && filled + padding != 4)
        failDecode();
    const int32_t size = static_cast<int32_t>(bytes.size());
    P<IMemoryBlock> block = memoryManager ? memoryManager->createMemoryBlock(size) : create<CMemoryBlock>(0);
    block->assign(bytes.data(), size);
    return block;
}

}  // namespace zimra
