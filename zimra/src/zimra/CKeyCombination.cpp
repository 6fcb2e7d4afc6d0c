// A key combination parsed from and printed as text such as "Control+A".
#include "zimra/CKeyCombination.h"

#include <string>

#include "MessageText.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CParseError.h"
#include "zimra/IKeyboardManager.h"

namespace zimra {

namespace {

[[noreturn]] void fail(const char* what) {
    throw CParseError(String(what));
}

// Replaces each "&#NN;" by the character NN. The search goes on behind the inserted character, so an
// escaped '&' is never read as the start of another escape.
void decodeEscapes(std::u32string& piece) {
    size_t at = piece.find(U'&');
    while (at != std::u32string::npos) {
        const size_t end = piece.find(U';', at + 1);
        if (end == std::u32string::npos || at + 1 >= piece.size() || piece[at + 1] != U'#')
            fail("Error parsing key combination: invalid escape sequence.");
        uint32_t value = 0;
        for (size_t i = at + 2; i < end; ++i) {
            if (piece[i] < U'0' || piece[i] > U'9')
                fail("Error parsing key combination: invalid escape sequence.");
            value = value * 10 + (piece[i] - U'0');
            // No key lies beyond the last code point; stopping here also keeps the number from wrapping.
            if (value > 0x10FFFF)
                fail("Error parsing key combination: invalid escape sequence.");
        }
        if (value >= 0xD800 && value <= 0xDFFF)
            fail("Error parsing key combination: invalid escape sequence.");
        piece.replace(at, end - at + 1, 1, static_cast<char32_t>(value));
        at = piece.find(U'&', at + 1);
    }
}

String stringOf(const std::u32string& points) {
    std::string text;
    for (char32_t c : points)
        detail::appendUtf8(text, c);
    return fromUTF8(text);
}

}  // namespace

CKeyCombination::CKeyCombination(const String& text) {
    P<IKeyboardManager> keyboard = get<IKeyboardManager>();
    const std::u32string points = detail::codePointsOf(text);
    size_t start = 0;
    while (true) {
        const size_t plus = points.find(U'+', start);
        std::u32string piece = points.substr(start, plus == std::u32string::npos ? std::u32string::npos : plus - start);
        const size_t first = piece.find_first_not_of(U' ');
        piece = first == std::u32string::npos ? std::u32string() : piece.substr(first, piece.find_last_not_of(U' ') - first + 1);
        if (piece.empty())
            fail("Error parsing key combination: empty key id.");
        decodeEscapes(piece);
        // A decoded NUL is no key; the text stops there for everyone downstream, so refuse it here.
        const int32_t key = piece.find(U'\0') == std::u32string::npos ? keyboard->getKeyCode(stringOf(piece)) : 0;
        if (key == 0)
            fail("Error parsing key combination: invalid key id.");
        keys.push_back(key);
        if (plus == std::u32string::npos)
            break;
        start = plus + 1;
    }
}

String CKeyCombination::toString() const {
    P<IKeyboardManager> keyboard = get<IKeyboardManager>();
    std::string result;
    for (int32_t key : keys) {
        std::string name = detail::utf8Of(keyboard->getKeyName(key));
        std::string escaped;
        for (char c : name) {
            if (c == '&')
                escaped += "&#38;";
            else if (c == '+')
                escaped += "&#43;";
            else
                escaped += c;
        }
        if (!result.empty())
            result += '+';
        result += escaped;
    }
    return fromUTF8(result);
}

}  // namespace zimra
