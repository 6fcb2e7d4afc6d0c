// Turns a pixel mask into disjoint rectangles that cover exactly its inside.
#include "zimra/gui/CMaskToRects.h"

#include <algorithm>

namespace zimra::gui {

void CMaskToRects::convert(const CSize& size, const uint8_t* bytes) {
    rects.clear();
    if (size.width <= 0 || size.height <= 0 || !bytes)
        return;
    mask = bytes;
    width = size.width;
    splitByColumns(CRect(0, 0, size.width, size.height));
    mask = nullptr;
    std::sort(rects.begin(), rects.end(), [](const CRect& a, const CRect& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
}

CMaskToRects::Kind CMaskToRects::classifyColumn(int32_t column, int32_t top, int32_t height) const {
    bool anySet = false;
    bool anyClear = false;
    for (int32_t y = top; y < top + height; ++y)
        (inside(column, y) ? anySet : anyClear) = true;
    if (anySet && anyClear)
        return Kind::Mixed;
    return anySet ? Kind::Set : Kind::Clear;
}

CMaskToRects::Kind CMaskToRects::classifyRow(int32_t row, int32_t left, int32_t count) const {
    bool anySet = false;
    bool anyClear = false;
    for (int32_t x = left; x < left + count; ++x)
        (inside(x, row) ? anySet : anyClear) = true;
    if (anySet && anyClear)
        return Kind::Mixed;
    return anySet ? Kind::Set : Kind::Clear;
}

bool CMaskToRects::sameColumn(int32_t a, int32_t b, int32_t top, int32_t height) const {
    for (int32_t y = top; y < top + height; ++y) {
        if (inside(a, y) != inside(b, y))
            return false;
    }
    return true;
}

bool CMaskToRects::sameRow(int32_t a, int32_t b, int32_t left, int32_t count) const {
    for (int32_t x = left; x < left + count; ++x) {
        if (inside(x, a) != inside(x, b))
            return false;
    }
    return true;
}

void CMaskToRects::splitByColumns(const CRect& r) {
    if (r.width <= 0 || r.height <= 0)
        return;
    const int32_t end = r.x + r.width;
    int32_t start = r.x;
    while (start < end) {
        const Kind kind = classifyColumn(start, r.y, r.height);
        int32_t b = start + 1;
        if (kind == Kind::Mixed) {
            while (b < end && sameColumn(start, b, r.y, r.height))
                ++b;
            splitByRows(CRect(start, r.y, b - start, r.height));
        } else {
            while (b < end && classifyColumn(b, r.y, r.height) == kind)
                ++b;
            if (kind == Kind::Set)
                rects.emplace_back(start, r.y, b - start, r.height);
        }
        start = b;
    }
}

void CMaskToRects::splitByRows(const CRect& r) {
    if (r.width <= 0 || r.height <= 0)
        return;
    const int32_t end = r.y + r.height;
    int32_t start = r.y;
    while (start < end) {
        const Kind kind = classifyRow(start, r.x, r.width);
        int32_t b = start + 1;
        if (kind == Kind::Mixed) {
            while (b < end && sameRow(start, b, r.x, r.width))
                ++b;
            splitByColumns(CRect(r.x, start, r.width, b - start));
        } else {
            while (b < end && classifyRow(b, r.x, r.width) == kind)
                ++b;
            if (kind == Kind::Set)
                rects.emplace_back(r.x, start, r.width, b - start);
        }
        start = b;
    }
}

}  // namespace zimra::gui
