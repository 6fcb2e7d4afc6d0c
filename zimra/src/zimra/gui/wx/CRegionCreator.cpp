// A wx region from a shape mask.
#include "zimra/gui/wx/CRegionCreator.h"

#include <algorithm>
#include <vector>

#include "zimra/gui/CMaskToRects.h"

namespace zimra::gui::wx {

bool CRegionCreator::createRegion(wxRegion& out, IWindowShapeMask* mask) {
    out = wxRegion();
    batches = 0;
    rectCount = 0;
    if (!mask)
        return false;
    const CSize size = mask->getSize();
    if (size.width <= 0 || size.height <= 0 || !mask->getBytes())
        return false;
    CMaskToRects converter;
    converter.clear();
    converter.convert(size, mask->getBytes());
    const int32_t count = converter.getCount();
    rectCount = count;
    if (count == 0)
        return false;
    std::vector<wxRect> rects;
    rects.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const CRect r = converter.getRect(i);
        rects.emplace_back(r.x, r.y, r.width, r.height);
    }
    if (count == 1 && rects[0] == wxRect(0, 0, size.width, size.height))
        return true;

    wxRegion region;
    bool failed = false;
    for (size_t start = 0; start < rects.size() && !failed; start += kBatchSize) {
        const size_t end = std::min(rects.size(), start + static_cast<size_t>(kBatchSize));
        wxRegion batch;
        for (size_t i = start; i < end && !failed; ++i)
            failed = !batch.Union(rects[i]);
        if (!failed)
            failed = !region.Union(batch);
        ++batches;
    }
    if (failed) {
        // The slow way: one rectangle after the other into a fresh region.
        region = wxRegion();
        batches = 0;
        for (const wxRect& rect : rects) {
            if (!region.Union(rect))
                return false;
        }
    }
    out = region;
    return true;
}

}  // namespace zimra::gui::wx
