// A font of the framework as draw contexts and windows pass it around; the font factory makes them.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::gui {

// Sizes are the framework's font size unit, not points (see CFont for the conversion). Style bits: 1 bold,
// 2 italic, 4 underline, 8 strike-out. Quality: 1 antialiased, 0 not, -1 the system default. Fonts are
// immutable.
class IFont : public virtual IBase {
public:
    static constexpr int32_t kBold = 1;
    static constexpr int32_t kItalic = 2;
    static constexpr int32_t kUnderline = 4;
    static constexpr int32_t kStrikeOut = 8;

    virtual String getName() = 0;
    virtual int32_t getStyle() = 0;
    virtual int32_t getQuality() = 0;
    virtual int32_t getSize() = 0;
    // Pixels above the base line, below it, and the gap the font asks for between lines.
    virtual int32_t getAscent() = 0;
    virtual int32_t getDescent() = 0;
    virtual int32_t getExternalLeading() = 0;
    // The same face in another size or style; -1 keeps the font's own.
    virtual P<IFont> derive(int32_t size, int32_t style) = 0;
};

}  // namespace zimra::gui
