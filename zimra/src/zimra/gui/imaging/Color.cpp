// Parsing "#RRGGBB" colour texts.
#include "zimra/gui/imaging/Color.h"

#include "zimra/CParseError.h"

namespace zimra::gui {

uint32_t parseColor(const String& text) {
    if (text->isNull() || text->getLength() != 7 || text->charAt(0) != u'#')
        throw CParseError(String("Error parsing color value."));
    const auto digit = [](char32_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return static_cast<int>(c - u'0');
        if (c >= u'a' && c <= u'f')
            return static_cast<int>(c - u'a' + 10);
        if (c >= u'A' && c <= u'F')
            return static_cast<int>(c - u'A' + 10);
        return -1;
    };
    if (digit(text->charAt(1)) < 0)
        throw CParseError(String("Error parsing integer."));
    uint32_t rgb = 0;
    for (int32_t i = 1; i < 7; ++i) {
        const int d = digit(text->charAt(i));
        if (d < 0)
            throw CParseError(String("Error parsing color value."));
        rgb = rgb * 16 + static_cast<uint32_t>(d);
    }
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace zimra::gui
