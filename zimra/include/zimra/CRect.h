// A rectangle of the framework's integer coordinate space (right and bottom edges exclusive), with the
// intersection and overlap helpers that imaging and drawing share.
#pragma once

#include <algorithm>
#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CSize.h"

namespace zimra {

struct CRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr CRect() = default;
    constexpr CRect(int32_t x, int32_t y, int32_t width, int32_t height)
        : x(x), y(y), width(width), height(height) {}
    constexpr CRect(const CPoint& origin, const CSize& size)
        : x(origin.x), y(origin.y), width(size.width), height(size.height) {}

    constexpr bool operator==(const CRect&) const = default;

    // Edges in 64 bits, so that rectangles near the ends of the 32-bit range never wrap.
    constexpr int64_t right() const { return static_cast<int64_t>(x) + width; }
    constexpr int64_t bottom() const { return static_cast<int64_t>(y) + height; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    // The right and bottom edges are outside; an empty rectangle holds no point.
    constexpr bool contains(const CPoint& p) const {
        return !isEmpty() && p.x >= x && p.y >= y && p.x < right() && p.y < bottom();
    }
};

// The common part of two rectangles; all zeros when they have none.
constexpr CRect intersectRect(const CRect& a, const CRect& b) {
    const int64_t left = std::max<int64_t>(a.x, b.x);
    const int64_t top = std::max<int64_t>(a.y, b.y);
    const int64_t right = std::min(a.right(), b.right());
    const int64_t bottom = std::min(a.bottom(), b.bottom());
    if (right <= left || bottom <= top)
        return CRect();
    return CRect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                 static_cast<int32_t>(bottom - top));
}

// True when the rectangles share at least one pixel.
constexpr bool rectsOverlap(const CRect& a, const CRect& b) {
    return !intersectRect(a, b).isEmpty();
}

}  // namespace zimra
