// A back buffer: an off-screen context that a paint draws into with the target's coordinates and then copies
// to the target in one go. The window system pools them.
#pragma once

#include "zimra/gui/wx/CDIBDraw.h"

namespace zimra::gui::wx {

class CDoubleBuffer : public CDIBDraw {
public:
    explicit CDoubleBuffer(const CSize& capacity);

    CSize getCapacity() const { return capacity; }
    CRect getArea() const { return area; }
    // Takes over the target's clip (the fallback size at (0, 0) when it is empty, cut to the capacity),
    // font, colour and opacity.
    void prepare(IDraw& target, const CSize& fallbackSize);
    void paintTo(IDraw& target);
    // Back to the state after construction: opaque black, no area.
    void reset();

private:
    CSize capacity;
    P<IDrawState> initialState;
    CRect area;
};

}  // namespace zimra::gui::wx
