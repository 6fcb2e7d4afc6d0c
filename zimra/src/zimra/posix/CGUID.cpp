// GUIDs of this platform: random ones from the system's secure source, and the process's unique numbers.
#include "zimra/posix/CGUID.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

#include "zimra/Cast.h"
#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra {

namespace posix {

namespace guid {

[[noreturn]] void failed() { throw CException(String("Error create GUID"), String("OS Error")); }

void randomBytes(uint8_t* out, size_t size) {
    size_t filled = 0;
    while (filled < size) {
        const ssize_t got = ::getrandom(out + filled, size - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failed();
        }
        filled += static_cast<size_t>(got);
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Where each byte of the Windows layout stands in the text: the first three fields are numbers written
// most significant byte first, stored little-endian.
constexpr int kTextOffsetOfByte[16] = {6, 4, 2, 0, 11, 9, 16, 14, 19, 21, 24, 26, 28, 30, 32, 34};

}  // namespace guid

CGUID::CGUID(const uint8_t given[16]) { std::memcpy(bytes, given, sizeof bytes); }

String CGUID::toString() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(36, '-');
    for (int i = 0; i < 16; ++i) {
        text[guid::kTextOffsetOfByte[i]] = digits[bytes[i] >> 4];
        text[guid::kTextOffsetOfByte[i] + 1] = digits[bytes[i] & 15];
    }
    return fromUTF8("{" + text + "}");
}

bool CGUID::equals(const IGUID& other) {
    const CGUID* mine = checkedCast<CGUID>(static_cast<const IBase*>(&other));
    return std::memcmp(bytes, mine->bytes, sizeof bytes) == 0;
}

P<IGUID> CGUID::parse(const String& text) {
    const auto parsed = bytesOf(detail::utf8Of(text));
    return parsed ? P<IGUID>(create<CGUID>(parsed->data())) : nullptr;
}

void CGUID::getBytes(uint8_t out[16]) const { std::memcpy(out, bytes, sizeof bytes); }

std::optional<std::array<uint8_t, 16>> CGUID::bytesOf(const std::string& given) {
    std::string text = given;
    if (!text.empty() && text.front() == '{')
        text.erase(0, 1);
    if (!text.empty() && text.back() == '}')
        text.pop_back();
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    std::array<uint8_t, 16> result{};
    for (int i = 0; i < 16; ++i) {
        const int high = guid::hexValue(text[guid::kTextOffsetOfByte[i]]);
        const int low = guid::hexValue(text[guid::kTextOffsetOfByte[i] + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        result[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return result;
}

P<IGUID> CGUIDFactory::createGUID() {
    uint8_t bytes[16];
    guid::randomBytes(bytes, sizeof bytes);
    // Version 4 in the high nibble of the third field, the RFC 4122 variant in the first byte of the fourth.
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
    return create<CGUID>(bytes);
}

P<IGUID> CGUIDFactory::createGUIDFromString(const String& text) {
    const auto parsed = CGUID::bytesOf(detail::utf8Of(text));
    if (!parsed)
        guid::failed();
    return create<CGUID>(parsed->data());
}

CUniqueNumberGenerator::CUniqueNumberGenerator() {
    guid::randomBytes(reinterpret_cast<uint8_t*>(&current), sizeof current);
}

uint64_t CUniqueNumberGenerator::next() {
    std::lock_guard<std::mutex> lock(mutex);
    return ++current;
}

}  // namespace posix

template <>
P<IGUIDFactory>& createSingleton<IGUIDFactory>(P<IGUIDFactory>& out) {
    out = create<posix::CGUIDFactory>();
    return out;
}

template <>
P<IUniqueNumberGenerator>& createSingleton<IUniqueNumberGenerator>(P<IUniqueNumberGenerator>& out) {
    out = create<posix::CUniqueNumberGenerator>();
    return out;
}

}  // namespace zimra
