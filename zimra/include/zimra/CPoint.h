// A point of the framework's integer coordinate space.
#pragma once

#include <cstdint>

namespace zimra {

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t x, int32_t y) : x(x), y(y) {}
    constexpr bool operator==(const CPoint&) const = default;
};

}  // namespace zimra
