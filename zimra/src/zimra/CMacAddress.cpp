// The 6-byte hardware address of a network adapter.
#include "zimra/CMacAddress.h"

#include <cstring>
#include <string>

#include "ValueText.h"
#include "zimra/CException.h"
#include "zimra/CStringTokenizerEnum.h"

namespace zimra {

namespace {

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

}  // namespace

CMacAddress::CMacAddress(const uint8_t (&source)[6]) { std::memcpy(bytes, source, sizeof bytes); }

CMacAddress::CMacAddress(const String& text) { parse(text); }

void CMacAddress::parse(const String& text) {
    const std::u16string units = valuetext::toU16(text);
    const auto reject = [&]() {
        throw CException("Could not parse mac address '" + valuetext::toUtf8(text) + "'", "");
    };
    // A digit that is not hexadecimal is refused, so that no address reads as a different one.
    const auto pairValue = [&](char16_t high, char16_t low) {
        const int h = hexValue(high);
        const int l = hexValue(low);
        if (h < 0 || l < 0)
            reject();
        return static_cast<uint8_t>(h * 16 + l);
    };
    uint8_t parsed[6] = {};
    if (units.size() == 17) {
        char16_t separator = u':';
        if (units.find(u'-') != std::u16string::npos)
            separator = u'-';
        else if (units.find(u':') != std::u16string::npos)
            separator = u':';
        else
            reject();
        CStringTokenizerEnum tokens(text, separator);
        int count = 0;
        while (tokens.hasMoreTokens() && count < 6) {
            const std::u16string token = valuetext::toU16(tokens.nextToken());
            if (token.size() != 2)
                reject();
            parsed[count++] = pairValue(token[0], token[1]);
        }
        if (count != 6 || tokens.hasMoreTokens())
            reject();
    } else if (units.size() == 12) {
        for (int i = 0; i < 6; ++i)
            parsed[i] = pairValue(units[2 * i], units[2 * i + 1]);
    } else {
        reject();
    }
    std::memcpy(bytes, parsed, sizeof bytes);
}

String CMacAddress::toString() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 6; ++i) {
        if (i > 0)
            text += '-';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return valuetext::fromUtf8(text);
}

}  // namespace zimra
