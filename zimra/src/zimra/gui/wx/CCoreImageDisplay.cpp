// The image display over a wx window of its own.
#include "zimra/gui/wx/CCoreImageDisplay.h"

#include <wx/dcclient.h>
#include <wx/window.h>

#include "ControlSupport.h"
#include "zimra/Create.h"
#include "zimra/gui/wx/CDCDraw.h"
#include "zimra/gui/wx/CWindowSystem.h"

namespace zimra::gui::wx {

CCoreImageDisplay::CCoreImageDisplay(IImageDisplay* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem) {
    if (owner) {
        image = owner->getImage();
        scaleToFit = owner->isScaleToFit();
        freeSize = owner->isFreeSize();
    }
    if (!handle)
        return;
    // The paint covers every pixel, margins included, so nothing is erased first.
    handle->SetBackgroundStyle(wxBG_STYLE_PAINT);
    bindWhileAlive<wxPaintEvent>(handle, wxEVT_PAINT, alive, [this](wxPaintEvent&) { paintNow(); });
}

CCoreImageDisplay::~CCoreImageDisplay() {
    *alive = false;
}

CSize CCoreImageDisplay::displaySize(const IImage* shown, bool fit, const CSize& available) {
    if (!shown)
        return CSize();
    const CSize natural = shown->getSize();
    if (!fit)
        return natural;
    // Without area on either side there is no ratio to keep.
    if (natural.width <= 0 || natural.height <= 0 || available.width <= 0 || available.height <= 0)
        return CSize();
    const double ratio = static_cast<double>(natural.width) / natural.height;
    if (static_cast<double>(available.width) / available.height > ratio)
        return CSize(static_cast<int32_t>(available.height * ratio + 0.5), available.height);
    return CSize(available.width, static_cast<int32_t>(available.width / ratio + 0.5));
}

void CCoreImageDisplay::paint(IDraw& target, CWindowSystem* buffers, const CSize& size, IImage* shown, bool fit,
                              uint32_t background) {
    const int32_t cw = size.width;
    const int32_t ch = size.height;
    const CSize shownSize = displaySize(shown, fit, size);
    if (!shown || shownSize.width <= 0 || shownSize.height <= 0) {
        target.setColor(background);
        target.fillRect(CRect(0, 0, cw, ch));
        return;
    }
    const int32_t x = (cw - shownSize.width) / 2;
    const int32_t y = (ch - shownSize.height) / 2;
    auto drawImage = [&](IDraw& into) {
        if (shownSize == shown->getSize())
            into.drawImage(CPoint(x, y), *shown, nullptr);
        else
            into.drawScaledImage(CRect(x, y, shownSize.width, shownSize.height), *shown, nullptr);
    };
    if (!shown->isOpaque()) {
        // Composed over the background off screen, so that no half-drawn state ever shows; without a window
        // system to lend a buffer, composed in place.
        const P<CDoubleBuffer> buffer = buffers ? buffers->getDoubleBuffer(target) : P<CDoubleBuffer>();
        IDraw& into = buffer ? static_cast<IDraw&>(*buffer) : target;
        into.setColor(background);
        into.fillRect(CRect(0, 0, cw, ch));
        drawImage(into);
        if (buffer) {
            buffer->paintTo(target);
            buffers->releaseDoubleBuffer(buffer);
        }
        return;
    }
    drawImage(target);
    target.setColor(background);
    if (x > 0)
        target.fillRect(CRect(0, 0, x, ch));
    if (y > 0)
        target.fillRect(CRect(0, 0, cw, y));
    if (x + shownSize.width < cw)
        target.fillRect(CRect(x + shownSize.width, 0, cw - shownSize.width - x, ch));
    if (y + shownSize.height < ch)
        target.fillRect(CRect(0, y + shownSize.height, cw, ch - shownSize.height - y));
}

void CCoreImageDisplay::paintNow() {
    wxWindow* window = getNativeWindow();
    wxPaintDC dc(window);
    auto target = create<CDCDraw>(dc);
    uint32_t background = kDefaultBackground;
    getBackgroundColor(background);
    paint(*target, dynamic_cast<CWindowSystem*>(getWindowSystem()), getSize(), image.get(), scaleToFit, background);
}

LayoutInfo CCoreImageDisplay::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    if (image && !scaleToFit) {
        const CSize natural = image->getSize();
        return LayoutInfo(natural.width, natural.height, true, true);
    }
    return LayoutInfo(0, 0, true, true);
}

void CCoreImageDisplay::constrainSize(CSize& size) {
    if (!freeSize)
        size = displaySize(image.get(), scaleToFit, size);
}

P<ICoreImageDisplay> CCoreImageDisplayFactory::create(IImageDisplay* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* window = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    window->Show(owner->isVisible());
    return P<ICoreImageDisplay>(zimra::create<CCoreImageDisplay>(owner, window, windowSystem).get());
}

}  // namespace zimra::gui::wx
