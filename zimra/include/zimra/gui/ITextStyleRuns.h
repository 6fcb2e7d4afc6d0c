// Ranges of a text drawn in fonts of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/IFont.h"

namespace zimra::gui {

struct TextStyleRun {
    int32_t start = 0;
    int32_t length = 0;
    P<IFont> font;  // null: the draw context's current font
};

// Ranges are in text order and do not overlap; characters outside every range are not drawn.
class ITextStyleRuns : public virtual IBase {
public:
    virtual bool isEmpty() const = 0;
    // The ranges cut to [start, start + length), with starts relative to `start`.
    virtual std::vector<TextStyleRun> getRunsIn(int32_t start, int32_t length) const = 0;
    virtual std::vector<TextStyleRun> getRuns() const = 0;
};

}  // namespace zimra::gui
