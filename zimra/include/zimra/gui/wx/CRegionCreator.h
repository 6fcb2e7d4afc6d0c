// Turns a window's shape mask into a wx region, built batch by batch from the mask's rectangles.
#pragma once

#include <cstdint>

#include <wx/region.h>

#include "zimra/CObject.h"
#include "zimra/gui/IWindowShapeMask.h"

namespace zimra::gui::wx {

class CRegionCreator : public CObject {
public:
    static constexpr int32_t kBatchSize = 4094;

    // True with an empty `out` for a full mask (the window stays rectangular); false with an empty `out` for a
    // mask with nothing inside or a region that could not be made.
    bool createRegion(wxRegion& out, IWindowShapeMask* mask);
    // How many batches the last region was made of (0 without a region).
    int32_t getBatchCount() const { return batches; }
    int32_t getRectCount() const { return rectCount; }

private:
    int32_t batches = 0;
    int32_t rectCount = 0;
};

}  // namespace zimra::gui::wx
