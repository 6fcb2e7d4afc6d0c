// A back buffer that a paint draws into with the target's coordinates.
#include "zimra/gui/wx/CDoubleBuffer.h"

#include <algorithm>

namespace zimra::gui::wx {

CDoubleBuffer::CDoubleBuffer(const CSize& size) : CDIBDraw(size.width, size.height), capacity(getSize()) {
    initialState = saveState();
    getImage()->setOpaque(true);
}

void CDoubleBuffer::reset() {
    restoreState(initialState);
    area = CRect();
    getImage()->fill(0, 1.0);
    getImage()->setOpaque(true);
}

void CDoubleBuffer::prepare(IDraw& target, const CSize& fallbackSize) {
    reset();
    area = target.getClip();
    if (area.width < 1 || area.height < 1)
        area = CRect(CPoint(), fallbackSize);
    area.width = std::min(area.width, capacity.width);
    area.height = std::min(area.height, capacity.height);
    pushClip(CRect(0, 0, area.width, area.height));
    translate(CPoint(-area.x, -area.y));
    setFont(target.getFont());
    setColor(target.getColor());
    setOpacity(target.getOpacity());
}

void CDoubleBuffer::paintTo(IDraw& target) {
    flush();
    const CRect source(0, 0, area.width, area.height);
    target.drawImage(CPoint(area.x, area.y), *getImage(), &source);
}

}  // namespace zimra::gui::wx
