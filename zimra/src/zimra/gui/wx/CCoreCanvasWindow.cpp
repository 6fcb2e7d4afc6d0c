// The canvas over a wx window of its own.
#include "zimra/gui/wx/CCoreCanvasWindow.h"

#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/window.h>

#include "ControlSupport.h"
#include "zimra/Create.h"
#include "zimra/gui/wx/CDCDraw.h"
#include "zimra/gui/wx/CWindowSystem.h"

namespace zimra::gui::wx {

namespace {

// The system's dialog face as a COLORREF.
uint32_t canvasFaceColor() {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return static_cast<uint32_t>(face.Red()) | (static_cast<uint32_t>(face.Green()) << 8) |
           (static_cast<uint32_t>(face.Blue()) << 16);
}

uint32_t canvasTextColor() {
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    return static_cast<uint32_t>(text.Red()) | (static_cast<uint32_t>(text.Green()) << 8) |
           (static_cast<uint32_t>(text.Blue()) << 16);
}

}  // namespace

CCoreCanvasWindow::CCoreCanvasWindow(ICanvasWindow* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreWindow(owner, handle, true, windowSystem), canvasOwner(owner) {
    if (owner) {
        doubleBuffered = owner->isDoubleBuffered();
        const PFrail<ICanvasWindowPainter> first = owner->getPainter();
        takePainter(first.get(), first.isOwning());
    }
    if (!handle)
        return;
    // Erasing is left to the painter (or the background colour); a double-buffered paint covers everything.
    handle->SetBackgroundStyle(wxBG_STYLE_ERASE);
    bindWhileAlive<wxPaintEvent>(handle, wxEVT_PAINT, alive, [this](wxPaintEvent&) { paintNow(); });
    bindWhileAlive<wxEraseEvent>(handle, wxEVT_ERASE_BACKGROUND, alive,
                                 [this](wxEraseEvent& event) { eraseBackground(event); });
}

CCoreCanvasWindow::~CCoreCanvasWindow() {
    *alive = false;
}

void CCoreCanvasWindow::takePainter(ICanvasWindowPainter* next, bool owns) {
    painter = PFrail<ICanvasWindowPainter>(next, owns);
    // A painter without the second interface leaves an earlier one in place.
    if (auto* extended = dynamic_cast<ICanvasWindowPainterEx*>(next))
        painterEx = PFrail<ICanvasWindowPainterEx>(extended, owns);
}

void CCoreCanvasWindow::setPainter(const P<ICanvasWindowPainter>& next) {
    takePainter(next.get(), true);
}

void CCoreCanvasWindow::setPainterFrail(ICanvasWindowPainter* next) {
    takePainter(next, false);
}

void CCoreCanvasWindow::paintInto(IDraw& target) {
    // The painters may replace themselves while painting.
    const PFrail<ICanvasWindowPainter> paintingWith = painter;
    const PFrail<ICanvasWindowPainterEx> paintingWithEx = painterEx;
    uint32_t fill = 0;
    if (!getBackgroundColor(fill))
        fill = canvasFaceColor();
    if (!paintingWith) {
        target.setColor(fill);
        target.fillRect(target.getClip());
    }
    uint32_t text = 0;
    if (!getTextColor(text))
        text = canvasTextColor();
    target.setColor(text);
    if (paintingWith)
        paintingWith->paint(canvasOwner, target);
    if (paintingWithEx)
        paintingWithEx->paint(canvasOwner, target, 0);
}

void CCoreCanvasWindow::paintNow() {
    wxWindow* window = getNativeWindow();
    wxPaintDC dc(window);
    if (!painter) {
        // Nothing but the background: the unset colour is the system's, which wx has already painted.
        uint32_t background = 0;
        if (getBackgroundColor(background)) {
            auto target = create<CDCDraw>(dc);
            target->setColor(background);
            target->fillRect(getClientRect());
        }
        return;
    }
    auto target = create<CDCDraw>(dc);
    target->setFont(getFont() ? getFont() : getDefaultFont());
    const wxRect update = window->GetUpdateRegion().GetBox();
    if (!update.IsEmpty())
        target->pushClip(CRect(update.x, update.y, update.width, update.height));
    auto* buffers = dynamic_cast<CWindowSystem*>(getWindowSystem());
    if (!doubleBuffered || !buffers) {
        paintInto(*target);
        return;
    }
    const P<CDoubleBuffer> buffer = buffers->getDoubleBuffer(*target);
    paintInto(*buffer);
    buffer->paintTo(*target);
    buffers->releaseDoubleBuffer(buffer);
}

void CCoreCanvasWindow::eraseBackground(wxEraseEvent& event) {
    // A double-buffered paint covers every pixel: erasing first would only flicker.
    if (doubleBuffered)
        return;
    const PFrail<ICanvasWindowPainter> erasingWith = painter;
    wxDC* dc = event.GetDC();
    if (!erasingWith || !dc) {
        event.Skip();
        return;
    }
    auto target = create<CDCDraw>(*dc);
    erasingWith->paintBackground(canvasOwner, *target);
}

P<ICoreCanvasWindow> CCoreCanvasWindowFactory::create(ICanvasWindow* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* window = new wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN);
    window->Show(owner->isVisible());
    return P<ICoreCanvasWindow>(zimra::create<CCoreCanvasWindow>(owner, window, windowSystem).get());
}

}  // namespace zimra::gui::wx
