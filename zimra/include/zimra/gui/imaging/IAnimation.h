// An image that may change over time; what changes lives in its playback states.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/IDraw.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

class IAnimationState;

class IAnimation : public virtual IBase {
public:
    virtual CSize getSize() = 0;
    virtual bool isOpaque() = 0;
    // A new state at the first frame; one animation can play in several places at once.
    virtual P<IAnimationState> createState() = 0;
};

// Playing: after advance answers true, show getImage (or paint), wait getDelay, advance again; false means the
// animation is over.
class IAnimationState : public virtual IBase {
public:
    virtual P<IAnimation> getAnimation() = 0;
    virtual void reset() = 0;
    virtual bool advance() = 0;
    // Time until the next frame is due in the animation's unit (milliseconds for the MNG animations); -1 when
    // the frame never changes.
    virtual int64_t getDelay() = 0;
    virtual void paint(IDraw& draw, const CPoint& position, const CRect* source) = 0;
    virtual P<IImage> getImage() = 0;
};

}  // namespace zimra::gui
