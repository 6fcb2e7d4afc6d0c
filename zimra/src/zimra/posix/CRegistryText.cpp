// Text helpers of the registry: UTF-8 conversions and the case-free form of names.
#include "CRegistryText.h"

#include <cstdint>

#include "zimra/MessageText.h"
#include "zimra/CUnicodeTable.h"
#include "zimra/StringConversion.h"

namespace zimra::posix::registrytext {

std::string utf8Of(const String& text) { return detail::utf8Of(text); }

String stringOf(const std::string& utf8) {
    if (utf8.empty())
        return String(u"");
    return fromUTF8(utf8.data(), static_cast<int32_t>(utf8.size()));
}

std::string foldOf(const std::string& utf8) {
    std::string folded;
    folded.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            folded += static_cast<char>(lead >= 'A' && lead <= 'Z' ? lead - 'A' + 'a' : lead);
            ++i;
            continue;
        }
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        uint32_t cp = length == 4 ? lead & 0x07 : length == 3 ? lead & 0x0F : lead & 0x1F;
        bool whole = length > 1 && i + length <= utf8.size();
        for (size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            whole = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!whole) {
            // Not UTF-8 (the conversions never make such text): kept as it is.
            folded += utf8[i++];
            continue;
        }
        const int64_t lower = static_cast<int64_t>(cp) + gUnicodeTable.getLowerDelta(cp);
        detail::appendUtf8(folded, lower > 0 && lower <= 0x10FFFF ? static_cast<uint32_t>(lower) : cp);
        i += length;
    }
    return folded;
}

}  // namespace zimra::posix::registrytext
