// Percent-coding of texts for URL query strings.
#include "zimra/UrlCoding.h"

#include <string>

#include "MessageText.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace url_coding {

constexpr char kDigits[] = "0123456789ABCDEF";

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

int hexValue(unsigned char byte) {
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    return -1;
}

String encode(const String& text, bool spaceAsPlus) {
    const std::string bytes = detail::utf8Of(text);
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else if (byte == ' ' && spaceAsPlus) {
            out += '+';
        } else {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return fromUTF8(std::string_view(out));
}

}  // namespace url_coding

String urlEncode(const String& text) { return url_coding::encode(text, false); }

String urlEncodeForm(const String& text) { return url_coding::encode(text, true); }

String urlDecode(const String& text) {
    // The text's own UTF-8 bytes, so that characters outside ASCII pass through unchanged.
    const std::string bytes = detail::utf8Of(text);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            out += bytes[i];
            continue;
        }
        // An escape cut short by the end of the text is dropped.
        if (i + 2 >= bytes.size())
            break;
        const int high = url_coding::hexValue(static_cast<unsigned char>(bytes[i + 1]));
        const int low = url_coding::hexValue(static_cast<unsigned char>(bytes[i + 2]));
        if (high < 0 || low < 0) {
            // Not an escape: kept literally instead of turning into a NUL or another wrong byte.
            out += '%';
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return fromUTF8(std::string_view(out));
}

}  // namespace zimra
