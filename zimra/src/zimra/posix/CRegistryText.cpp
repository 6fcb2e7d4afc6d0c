// Text helpers of the registry: UTF-8 conversions and the case-free form of names.
#include "CRegistryText.h"

#include <cstdint>

#include "zimra/CUnicodeTable.h"
#include "zimra/StringConversion.h"

namespace zimra::posix::registrytext {

namespace {

void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string utf8Of(const String& text) {
    const String bytes = toUTF8Encoded(text);
    return std::string(reinterpret_cast<const char*>(bytes->getData()),
                       static_cast<size_t>(bytes->getByteLength()));
}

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
        appendUtf8(folded, lower > 0 && lower <= 0x10FFFF ? static_cast<uint32_t>(lower) : cp);
        i += length;
    }
    return folded;
}

}  // namespace zimra::posix::registrytext
