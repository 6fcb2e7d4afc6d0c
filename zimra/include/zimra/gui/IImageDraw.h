// A draw context whose target is an RGBA image.
#pragma once

#include "zimra/P.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/imaging/IRGBAImage.h"

namespace zimra::gui {

class IImageDraw : public virtual IDraw {
public:
    virtual P<IRGBAImage> getImage() = 0;
};

}  // namespace zimra::gui
