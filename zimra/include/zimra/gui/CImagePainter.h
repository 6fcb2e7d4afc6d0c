// Paints an image into a rectangle of any size by the nine-part rule: corners unscaled, edges stretched one
// way, the centre both ways, so skinned borders stay crisp.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/CRect.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

struct ImageMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class CImagePainter : public CObject {
public:
    void paintWithMargins(IDraw& draw, const CRect& target, IImage& image, const ImageMargins& margins);
};

}  // namespace zimra::gui
