// Fitting names into UDF name fields with a hash suffix.
#include "fs/NameFitting.h"

#include <algorithm>
#include <array>

namespace fs {

namespace namefitting {

constexpr std::uint64_t kModulus = 281539415903521ULL;
constexpr std::uint64_t kSuffixModulus = 3512479453907ULL;
constexpr char16_t kDigits[] = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_-";

// A fixed table of mixing values; any fixed values serve as long as they never change.
constexpr std::array<std::uint16_t, 251> makeMixingTable() {
    std::array<std::uint16_t, 251> table{};
    table[0] = 47713;
    table[1] = 2418;
    table[2] = 303;
    table[3] = 33109;
    std::uint32_t x = 0x2545F491u;
    for (std::size_t i = 4; i < table.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        table[i] = static_cast<std::uint16_t>(x >> 8);
    }
    return table;
}
constexpr std::array<std::uint16_t, 251> kMixing = makeMixingTable();

bool isIllegal(char16_t c) {
    return c < 0x20 || c == u'*' || c == u'/' || c == u':' || c == u';' || c == u'<' || c == u'>' || c == u'?' ||
           c == u'\\' || c == u'|';
}

// Copies `count` units, illegal ones as underscores; a replacement never follows an underscore
// already written, but an underscore of the name itself always stays.
std::int32_t copyReplacing(const char16_t* from, std::int32_t count, char16_t* to, std::int32_t at) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (isIllegal(from[i])) {
            if (at > 0 && to[at - 1] == u'_')
                continue;
            to[at++] = u'_';
        } else {
            to[at++] = from[i];
        }
    }
    return at;
}

}  // namespace namefitting

bool isLegalFileName(const char16_t* name, std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i)
        if (namefitting::isIllegal(name[i]))
            return false;
    return true;
}

void CNameHash::update(const char16_t* name, std::int32_t length) {
    const std::uint64_t wrapped =
        static_cast<std::uint64_t>(length) * namefitting::kModulus + 0x101121A6970FFCD7ULL;
    std::int64_t index = static_cast<std::int64_t>(wrapped) % 251;
    if (index < 0)
        index += 251;
    const std::uint64_t m = namefitting::kMixing[static_cast<std::size_t>(index)];
    std::uint64_t s = kStart;
    for (std::int32_t i = 0; i < length; ++i)
        s = (s * 65521 + (m ^ static_cast<std::uint64_t>(name[i]))) % namefitting::kModulus;
    m_state = s;
}

std::int32_t fitFileName(const char16_t* name, std::int32_t length, std::int32_t width, std::int32_t counter,
                         char16_t* output) {
    const std::int32_t total = width == 16 ? 127 : 254;
    const std::int32_t extensionLimit = width == 16 ? 123 : 246;
    std::int32_t dot = -1;
    for (std::int32_t i = length - 1; i > 0; --i)
        if (name[i] == u'.') {
            dot = i;
            break;
        }
    const std::int32_t e = dot > 0 ? length - dot : 0;
    const std::int32_t base = length - e;
    if (length <= total && isLegalFileName(name, base) && counter < 1) {
        for (std::int32_t i = 0; i < length; ++i)
            output[i] = namefitting::isIllegal(name[i]) ? u'_' : name[i];
        return length;
    }

    // The extension is cut so that the whole stays within the field even without a base.
    const std::int32_t ePrime = std::min({e, extensionLimit, total - 9});
    const std::int32_t bPrime = std::max(0, std::min(base, total - ePrime - 9));
    std::int32_t at = namefitting::copyReplacing(name, bPrime, output, 0);
    CNameHash hash;
    hash.update(name, length);
    std::uint64_t v = hash.value() % namefitting::kSuffixModulus + static_cast<std::uint64_t>(static_cast<std::int64_t>(counter));
    output[at++] = u'-';
    std::uint64_t place = 1;
    for (int i = 0; i < 7; ++i)
        place *= 38;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t digit = std::min<std::uint64_t>(v / place, 37);
        output[at++] = namefitting::kDigits[digit];
        v -= digit * place;
        place /= 38;
    }
    if (e > 0)
        at = namefitting::copyReplacing(name + dot, ePrime, output, at);
    return at;
}

}  // namespace fs
