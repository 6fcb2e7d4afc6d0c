// The image button over a wx control of its own.
#include "zimra/gui/wx/CCoreImageButton.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>

#include "ControlSupport.h"
#include "zimra/Create.h"
#include "zimra/gui/wx/CDCDraw.h"

namespace zimra::gui::wx {

namespace {

uint32_t imageButtonColor(wxSystemColour which) {
    const wxColour c = wxSystemSettings::GetColour(which);
    return static_cast<uint32_t>(c.Red()) | (static_cast<uint32_t>(c.Green()) << 8) |
           (static_cast<uint32_t>(c.Blue()) << 16);
}

int imageButtonRendererFlags(int32_t state) {
    switch (state) {
        case CCoreImageButton::kDisabled:
            return wxCONTROL_DISABLED;
        case CCoreImageButton::kPressed:
            return wxCONTROL_PRESSED | wxCONTROL_CURRENT;
        case CCoreImageButton::kHot:
            return wxCONTROL_CURRENT;
        case CCoreImageButton::kDefault:
            return wxCONTROL_ISDEFAULT;
        default:
            return 0;
    }
}

}  // namespace

CCoreImageButton::CCoreImageButton(IImageButton* owner, wxWindow* handle, IWindowSystem* windowSystem)
    : CCoreButton(owner, handle, windowSystem) {
    if (owner)
        image = owner->getImage();
    if (!handle)
        return;
    handle->SetBackgroundStyle(wxBG_STYLE_PAINT);
    bindWhileAlive<wxPaintEvent>(handle, wxEVT_PAINT, alive, [this](wxPaintEvent&) { paintNow(); });
    bindWhileAlive<wxMouseEvent>(handle, wxEVT_MOTION, alive,
                                 [this](wxMouseEvent& event) { mouseMoved(event.GetPosition()); });
    bindWhileAlive<wxMouseEvent>(handle, wxEVT_LEAVE_WINDOW, alive, [this](wxMouseEvent&) { setHover(false); });
    bindWhileAlive<wxMouseEvent>(handle, wxEVT_LEFT_DOWN, alive, [this](wxMouseEvent&) { mouseDown(); });
    bindWhileAlive<wxMouseEvent>(handle, wxEVT_LEFT_DCLICK, alive, [this](wxMouseEvent&) { mouseDown(); });
    bindWhileAlive<wxMouseEvent>(handle, wxEVT_LEFT_UP, alive,
                                 [this](wxMouseEvent& event) { mouseUp(event.GetPosition()); });
    bindWhileAlive<wxMouseCaptureLostEvent>(handle, wxEVT_MOUSE_CAPTURE_LOST, alive, [this](wxMouseCaptureLostEvent&) {
        tracking = false;
        pressed = false;
        if (wxWindow* window = getNativeWindow())
            window->Refresh();
    });
    bindWhileAlive<wxKeyEvent>(handle, wxEVT_KEY_UP, alive, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN)
            clicked();
    });
}

CCoreImageButton::~CCoreImageButton() {
    *alive = false;
}

int32_t CCoreImageButton::stateFor(bool disabled, bool isPressed, bool hot, bool isDefault) {
    if (disabled)
        return kDisabled;
    if (isPressed)
        return kPressed;
    if (hot)
        return kHot;
    if (isDefault)
        return kDefault;
    return kNormal;
}

CCoreImageButton::Placement CCoreImageButton::place(const CRect& content, const CSize* imageSize, bool hasText) {
    Placement placement{content, CPoint()};
    if (!imageSize)
        return placement;
    placement.text.x = content.x + imageSize->width + 2;
    placement.text.width = content.x + content.width - placement.text.x;
    placement.image.y = content.y + (content.height - imageSize->height) / 2;
    placement.image.x = hasText ? content.x : content.x + (content.width - imageSize->width) / 2;
    return placement;
}

void CCoreImageButton::paintNow() {
    wxWindow* window = getNativeWindow();
    wxPaintDC dc(window);
    const CSize size = getSize();
    const CRect item(0, 0, size.width, size.height);
    uint32_t background = 0;
    if (getBackgroundColor(background)) {
        auto fill = create<CDCDraw>(dc);
        fill->setColor(background);
        fill->fillRect(item);
    }
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    const int32_t state = stateFor(!window->IsEnabled(), pressed, hover, top && top->GetDefaultItem() == window);
    wxRendererNative::Get().DrawPushButton(window, dc, wxRect(0, 0, size.width, size.height),
                                           imageButtonRendererFlags(state));

    auto draw = create<CDCDraw>(dc);
    const CRect content(kContentInset, kContentInset, size.width - 2 * kContentInset,
                        size.height - 2 * kContentInset);
    const String text = getText();
    const CSize imageSize = image ? image->getSize() : CSize();
    const Placement placement = place(content, image ? &imageSize : nullptr, text->getLength() > 0);
    if (text->getLength() > 0) {
        draw->setFont(getFont() ? getFont() : getDefaultFont());
        uint32_t color = 0;
        if (!getTextColor(color))
            color = imageButtonColor(state == kDisabled ? wxSYS_COLOUR_GRAYTEXT : wxSYS_COLOUR_BTNTEXT);
        draw->setColor(color);
        draw->drawAlignedText(placement.text, text, image ? 0.0 : 0.5, 0.5, true);
    }
    if (image) {
        draw->pushClip(content);
        draw->drawImage(placement.image, *image, nullptr);
        draw->popClip();
    }
}

void CCoreImageButton::setHover(bool value) {
    if (hover == value)
        return;
    hover = value;
    if (wxWindow* window = getNativeWindow())
        window->Refresh();
}

void CCoreImageButton::mouseMoved(const wxPoint& at) {
    setHover(true);
    wxWindow* window = getNativeWindow();
    if (!tracking || !window)
        return;
    const bool inside = wxRect(window->GetClientSize()).Contains(at);
    if (inside != pressed) {
        pressed = inside;
        window->Refresh();
    }
}

void CCoreImageButton::mouseDown() {
    wxWindow* window = getNativeWindow();
    if (!window || !window->IsEnabled())
        return;
    window->SetFocus();
    pressed = true;
    tracking = true;
    if (!window->HasCapture())
        window->CaptureMouse();
    window->Refresh();
}

void CCoreImageButton::mouseUp(const wxPoint& at) {
    wxWindow* window = getNativeWindow();
    if (!window || !tracking)
        return;
    tracking = false;
    if (window->HasCapture())
        window->ReleaseMouse();
    const bool click = pressed && wxRect(window->GetClientSize()).Contains(at);
    pressed = false;
    window->Refresh();
    if (!click)
        return;
    wxCommandEvent event(wxEVT_BUTTON, window->GetId());
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

CSize CCoreImageButton::windowSizeForClientSize(const CSize& size) {
    return CSize(size.width + 2 * 2 + 8, size.height + 2 * 2 + 3);
}

LayoutInfo CCoreImageButton::computeSize(int32_t kind) {
    if (kind == 2)
        return LayoutInfo(-1, -1, true, true);
    CSize size(measureText(getText(), P<IFont>()).width, measureText(String(""), P<IFont>()).height);
    if (image) {
        const CSize imageSize = image->getSize();
        size.width += imageSize.width + 2;
        size.height = std::max(size.height, imageSize.height);
    }
    size = windowSizeForClientSize(size);
    return LayoutInfo(size.width, size.height, true, true);
}

P<ICoreImageButton> CCoreImageButtonFactory::create(IImageButton* owner, IValueList*, bool) {
    wxWindow* parent = controlParentOf(owner);
    auto* button = new wxControl(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    button->Show(owner->isVisible());
    return P<ICoreImageButton>(zimra::create<CCoreImageButton>(owner, button, windowSystem).get());
}

}  // namespace zimra::gui::wx
