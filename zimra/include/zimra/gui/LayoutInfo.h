// The size the layout machinery has worked out for an item, and which of its dimensions are settled.
#pragma once

#include <cstdint>

#include "zimra/CSize.h"

namespace zimra::gui {

struct LayoutInfo {
    int32_t width = 0;
    int32_t height = 0;
    bool widthValid = true;
    bool heightValid = true;

    constexpr LayoutInfo() = default;
    constexpr LayoutInfo(int32_t width, int32_t height, bool widthValid, bool heightValid)
        : width(width), height(height), widthValid(widthValid), heightValid(heightValid) {}
    constexpr CSize size() const { return CSize(width, height); }
    constexpr bool operator==(const LayoutInfo&) const = default;
};

}  // namespace zimra::gui
