// A still image seen as an animation of one frame that never changes.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IAnimation.h"

namespace zimra::gui {

class CImageAnimation : public CObject, public virtual IAnimation {
public:
    // The first advance after creation or reset answers true, every further one false; getDelay is -1.
    class CState : public CObject, public virtual IAnimationState {
    public:
        CState(const P<IAnimation>& animation, const P<IImage>& image) : animation(animation), image(image) {}
        P<IAnimation> getAnimation() override { return animation; }
        void reset() override { shown = false; }
        bool advance() override;
        int64_t getDelay() override { return -1; }
        void paint(IDraw& draw, const CPoint& position, const CRect* source) override;
        P<IImage> getImage() override { return image; }

    private:
        P<IAnimation> animation;
        P<IImage> image;
        bool shown = false;
    };

    explicit CImageAnimation(const P<IImage>& image) : image(image) {}

    CSize getSize() override { return image->getSize(); }
    bool isOpaque() override { return image->isOpaque(); }
    P<IAnimationState> createState() override;

private:
    P<IImage> image;
};

}  // namespace zimra::gui
