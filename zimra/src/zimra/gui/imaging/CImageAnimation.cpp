// Still images as one-frame animations.
#include "zimra/gui/imaging/CImageAnimation.h"

#include "zimra/Create.h"

namespace zimra::gui {

P<IAnimationState> CImageAnimation::createState() {
    return create<CState>(P<IAnimation>(this), image);
}

bool CImageAnimation::CState::advance() {
    if (shown)
        return false;
    shown = true;
    return true;
}

void CImageAnimation::CState::paint(IDraw& draw, const CPoint& position, const CRect* source) {
    draw.drawImage(position, *image, source);
}

}  // namespace zimra::gui
