// A mouse cursor a window shows while the mouse is over it; the window system hands out the system's.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra::gui {

class IMouseCursor : public virtual IBase {
public:
    static constexpr int32_t kArrow = 0;
    static constexpr int32_t kWait = 1;
    static constexpr int32_t kCross = 2;
    static constexpr int32_t kSizeAll = 3;
    static constexpr int32_t kSizeWE = 4;
    static constexpr int32_t kSizeNS = 5;
    static constexpr int32_t kSizeNWSE = 6;
    static constexpr int32_t kSizeNESW = 7;
    static constexpr int32_t kHand = 11;
    static constexpr int32_t kKinds = 12;
};

}  // namespace zimra::gui
