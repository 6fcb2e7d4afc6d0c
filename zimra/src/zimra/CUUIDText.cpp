// New random UUIDs in their standard text form.
#include "zimra/CUUIDText.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "zimra/CException.h"

namespace zimra {

CUUIDText createUUID() {
    uint8_t bytes[16];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t got = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw CException(std::string("Failed to generate UUID"), "");
        }
        filled += static_cast<size_t>(got);
    }
    // Version 4 (random) in the high nibble of byte 6, the RFC 4122 variant in the top bits of byte 8.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);

    static const char digits[] = "0123456789abcdef";
    CUUIDText result;
    int out = 0;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            result.text[out++] = '-';
        result.text[out++] = digits[bytes[i] >> 4];
        result.text[out++] = digits[bytes[i] & 15];
    }
    result.text[36] = 0;
    return result;
}

}  // namespace zimra
