// Turns a pixel mask (one byte per pixel, non-zero inside) into disjoint rectangles that cover exactly its
// inside, sorted by top edge, then left edge: the pieces a shaped window's region is made of.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"

namespace zimra::gui {

class CMaskToRects : public CObject {
public:
    void clear() { rects.clear(); }
    // `bytes` holds height rows of width bytes each.
    void convert(const CSize& size, const uint8_t* bytes);
    int32_t getCount() const { return static_cast<int32_t>(rects.size()); }
    CRect getRect(int32_t index) const { return rects.at(static_cast<size_t>(index)); }

private:
    enum class Kind { Clear, Set, Mixed };
    Kind classifyColumn(int32_t column, int32_t top, int32_t height) const;
    Kind classifyRow(int32_t row, int32_t left, int32_t width) const;
    bool sameColumn(int32_t a, int32_t b, int32_t top, int32_t height) const;
    bool sameRow(int32_t a, int32_t b, int32_t left, int32_t width) const;
    void splitByColumns(const CRect& rect);
    void splitByRows(const CRect& rect);
    bool inside(int32_t x, int32_t y) const { return mask[static_cast<size_t>(y) * width + x] != 0; }

    std::vector<CRect> rects;
    const uint8_t* mask = nullptr;
    int32_t width = 0;
};

}  // namespace zimra::gui
