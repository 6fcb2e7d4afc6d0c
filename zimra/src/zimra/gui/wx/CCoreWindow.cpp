// The core window over one wx window.
#include "zimra/gui/wx/CCoreWindow.h"

#include <pango/pango.h>
#include <wx/event.h>
#include <wx/font.h>
#include <wx/window.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "../TextUnits.h"
#include "zimra/Cast.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/posix/CKeyboardManager.h"
#include "zimra/gui/CInputEvents.h"
#include "zimra/gui/CWindow.h"
#include "zimra/gui/wx/CDIBDraw.h"
#include "zimra/gui/wx/CDragDrop.h"
#include "zimra/gui/wx/CFontFactory.h"
#include "zimra/gui/wx/CMouseCursor.h"
#include "zimra/gui/wx/IPangoFont.h"

namespace zimra::gui::wx {
namespace {

// The mark a hooked core window leaves on its wx window.
std::unordered_map<const wxWindow*, CCoreWindow*>& marks() {
    static std::unordered_map<const wxWindow*, CCoreWindow*> table;
    return table;
}

// wx key codes as Windows virtual keys, the codes the keyboard manager translates.
int32_t virtualKeyOfWxKey(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return key;
    if (key >= 'a' && key <= 'z')
        return key - 'a' + 'A';
    if (key >= WXK_F1 && key <= WXK_F24)
        return 0x70 + (key - WXK_F1);
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        return 0x60 + (key - WXK_NUMPAD0);
    switch (key) {
    case WXK_BACK: return 0x08;
    case WXK_TAB: return 0x09;
    case WXK_RETURN: case WXK_NUMPAD_ENTER: return 0x0D;
    case WXK_SHIFT: return 0x10;
    case WXK_CONTROL: return 0x11;
    case WXK_ALT: return 0x12;
    case WXK_PAUSE: return 0x13;
    case WXK_CAPITAL: return 0x14;
    case WXK_ESCAPE: return 0x1B;
    case WXK_SPACE: return 0x20;
    case WXK_PAGEUP: return 0x21;
    case WXK_PAGEDOWN: return 0x22;
    case WXK_END: return 0x23;
    case WXK_HOME: return 0x24;
    case WXK_LEFT: return 0x25;
    case WXK_UP: return 0x26;
    case WXK_RIGHT: return 0x27;
    case WXK_DOWN: return 0x28;
    case WXK_INSERT: return 0x2D;
    case WXK_DELETE: return 0x2E;
    default: return 0;
    }
}

// The framework's code of a wx key, 0 for keys it has none for; the keyboard manager learns the key's state.
int32_t frameworkKeyCode(int key, bool pressed) {
    const int32_t virtualKey = virtualKeyOfWxKey(key);
    if (virtualKey == 0)
        return 0;
    auto* keyboard = dynamic_cast<posix::CKeyboardManager*>(CGlobalObjFactory::get<IKeyboardManager>().get());
    if (!keyboard)
        return 0;
    keyboard->setKeyDown(virtualKey, pressed);
    return keyboard->getKeyCodeForVirtualKey(virtualKey);
}

wxColour toWxColour(uint32_t color) {
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

template <class I>
void copyEntries(TListenerList<I>& into, const TListenerList<I>& from) {
    for (const PFrail<IBase>& entry : from.getEntries())
        into.add(dynamic_cast<I*>(entry.get()), entry.isOwning());
}

}  // namespace

wxFont toWxFont(IFont& font) {
    auto* pango = checkedCast<IPangoFont>(&font);
    char* text = pango_font_description_to_string(pango->getDescription());
    wxFont result;
    result.SetNativeFontInfo(wxString::FromUTF8(text));
    g_free(text);
    if (font.getStyle() & IFont::kUnderline)
        result.SetUnderlined(true);
    if (font.getStyle() & IFont::kStrikeOut)
        result.SetStrikethrough(true);
    return result;
}

// The handlers bound to the wx window; they hold the core window without a reference and are unbound when it
// goes.
class CCoreWindow::Hook : public wxEvtHandler {
public:
    explicit Hook(CCoreWindow& core) : core(core) {}

    void bind(wxWindow* window) {
        window->Bind(wxEVT_SIZE, &Hook::onSize, this);
        window->Bind(wxEVT_MOVE, &Hook::onMove, this);
        for (const auto& type : mouseEvents())
            window->Bind(type, &Hook::onMouse, this);
        window->Bind(wxEVT_MOUSE_CAPTURE_LOST, &Hook::onCaptureLost, this);
        window->Bind(wxEVT_SET_FOCUS, &Hook::onFocus, this);
        window->Bind(wxEVT_KILL_FOCUS, &Hook::onFocus, this);
        window->Bind(wxEVT_DESTROY, &Hook::onDestroy, this);
        window->Bind(wxEVT_KEY_DOWN, &Hook::onKey, this);
        window->Bind(wxEVT_KEY_UP, &Hook::onKey, this);
        window->Bind(wxEVT_MOUSEWHEEL, &Hook::onWheel, this);
        if (window->IsTopLevel())
            window->Bind(wxEVT_CLOSE_WINDOW, &Hook::onClose, this);
    }

    void unbind(wxWindow* window) {
        window->Unbind(wxEVT_SIZE, &Hook::onSize, this);
        window->Unbind(wxEVT_MOVE, &Hook::onMove, this);
        for (const auto& type : mouseEvents())
            window->Unbind(type, &Hook::onMouse, this);
        window->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &Hook::onCaptureLost, this);
        window->Unbind(wxEVT_SET_FOCUS, &Hook::onFocus, this);
        window->Unbind(wxEVT_KILL_FOCUS, &Hook::onFocus, this);
        window->Unbind(wxEVT_DESTROY, &Hook::onDestroy, this);
        window->Unbind(wxEVT_KEY_DOWN, &Hook::onKey, this);
        window->Unbind(wxEVT_KEY_UP, &Hook::onKey, this);
        window->Unbind(wxEVT_MOUSEWHEEL, &Hook::onWheel, this);
        if (window->IsTopLevel())
            window->Unbind(wxEVT_CLOSE_WINDOW, &Hook::onClose, this);
    }

private:
    static const std::vector<wxEventTypeTag<wxMouseEvent>>& mouseEvents() {
        static const std::vector<wxEventTypeTag<wxMouseEvent>> types = {
            wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,   wxEVT_LEFT_DCLICK,   wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,
            wxEVT_RIGHT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
            wxEVT_AUX1_DOWN,   wxEVT_AUX1_UP,   wxEVT_AUX1_DCLICK,   wxEVT_AUX2_DOWN,  wxEVT_AUX2_UP,
            wxEVT_AUX2_DCLICK, wxEVT_MOTION,    wxEVT_ENTER_WINDOW,  wxEVT_LEAVE_WINDOW};
        return types;
    }

    void onSize(wxSizeEvent& event) {
        event.Skip();
        core.handleGeometryChanged();
    }
    void onMove(wxMoveEvent& event) {
        event.Skip();
        core.handleGeometryChanged();
    }
    void onMouse(wxMouseEvent& event) {
        event.Skip();
        core.handleMouse(event);
    }
    void onCaptureLost(wxMouseCaptureLostEvent& event) {
        event.Skip();
        core.handleCaptureLost();
    }
    void onFocus(wxFocusEvent& event) {
        event.Skip();
        core.handleFocus(event.GetEventType() == wxEVT_SET_FOCUS);
    }
    void onDestroy(wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == core.handle)
            core.handleDestroyed();
    }
    void onClose(wxCloseEvent& event) { core.handleClose(event); }
    void onKey(wxKeyEvent& event) { core.handleKey(event, event.GetEventType() == wxEVT_KEY_DOWN); }
    void onWheel(wxMouseEvent& event) { core.handleWheel(event); }

    CCoreWindow& core;
};

CCoreWindow::CCoreWindow(IWindow* owner, wxWindow* handle, bool ownsHandle, IWindowSystem* windowSystem, bool hooked)
    : owner(owner), handle(handle), ownsHandle(ownsHandle), windowSystem(windowSystem) {
    if (!handle)
        return;
    if (hooked) {
        hook = std::make_unique<Hook>(*this);
        hook->bind(handle);
        marks()[handle] = this;
    }
    if (!owner || !hooked)
        return;
    // A new core window starts from the state its framework window keeps.
    uint32_t color = 0;
    if (owner->getTextColor(color))
        setTextColor(color);
    if (owner->getBackgroundColor(color))
        setBackgroundColor(color);
    if (const P<IFont> ownerFont = owner->getFont())
        setFont(ownerFont);
    setVisible(owner->isVisible());
    setEnabled(owner->isEnabled());
    setText(owner->getText());
    if (auto* window = dynamic_cast<CWindow*>(owner)) {
        copyEntries(mouseCrossListeners, window->getMouseCrossListeners());
        copyEntries(mouseMoveListeners, window->getMouseMoveListeners());
        copyEntries(mouseDragListeners, window->getMouseDragListeners());
        copyEntries(mouseButtonListeners, window->getMouseButtonListeners());
        copyEntries(fileDropListeners, window->getFileDropListeners());
        copyEntries(windowRectListeners, window->getWindowRectListeners());
        copyEntries(windowFocusListeners, window->getWindowFocusListeners());
    }
    if (const P<IMouseCursor> ownerCursor = owner->getMouseCursor())
        setMouseCursor(ownerCursor);
    const String tip = owner->getToolTipText();
    if (tip->getLength() > 0)
        setToolTipText(tip);
    acceptFiles = owner->acceptsFiles();
    dragDropListener = owner->getDragDropListener();
    updateDropTarget();
}

CCoreWindow::~CCoreWindow() {
    destroying = true;
    if (keyTriggers && windowSystem)
        windowSystem->removeWorker(keyTriggers.get());
    wxWindow* window = handle;
    // The handlers and the mark go first, whoever keeps the wx window: a window that outlives its core
    // window must not call into freed memory.
    unhook();
    hook.reset();
    if (window && ownsHandle)
        window->Destroy();
    destroying = false;
}

CCoreWindow* CCoreWindow::fromHandle(const wxWindow* window) {
    const auto found = marks().find(window);
    return found == marks().end() ? nullptr : found->second;
}

void CCoreWindow::unhook() {
    // wx deletes a window's drop target with the window; one left on a window that lives on would call
    // into this object.
    if (handle && dropTarget && handle->GetDropTarget() == dropTarget)
        handle->SetDropTarget(nullptr);
    dropTarget = nullptr;
    if (handle && hook)
        hook->unbind(handle);
    if (handle) {
        const auto found = marks().find(handle);
        if (found != marks().end() && found->second == this)
            marks().erase(found);
    }
    // The hook object itself stays until the core window goes: this may run inside one of its handlers.
    handle = nullptr;
}

void CCoreWindow::setAcceptFiles(bool accept) {
    acceptFiles = accept;
    updateDropTarget();
}

void CCoreWindow::setDragDropListener(const PFrail<IDragDropListener>& listener) {
    dragDropListener = listener;
    updateDropTarget();
}

void CCoreWindow::updateDropTarget() {
    // Windows only taken over (no handlers of ours) get no drop target either.
    if (!handle || !hook)
        return;
    const bool wanted = acceptFiles || dragDropListener.get();
    if (!wanted) {
        if (dropTarget && handle->GetDropTarget() == dropTarget)
            handle->SetDropTarget(nullptr);
        dropTarget = nullptr;
        return;
    }
    if (!dropTarget) {
        dropTarget = new CDropTarget(owner, fileDropListeners);
        handle->SetDropTarget(dropTarget);
    }
    dropTarget->setAcceptFiles(acceptFiles);
    dropTarget->setListener(dragDropListener);
}

void CCoreWindow::addKeyTrigger(const P<IKeyTrigger>& trigger) {
    if (!trigger)
        return;
    if (!keyTriggers) {
        keyTriggers = create<CKeyTriggerManager>(false);
        if (windowSystem)
            windowSystem->addWorker(keyTriggers.get());
    }
    keyTriggers->addTrigger(trigger);
}

void CCoreWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    if (keyTriggers)
        keyTriggers->removeTrigger(trigger);
}

void CCoreWindow::propagateKeyEvent(IKeyEvent* event) {
    if (!event)
        return;
    if (keyTriggers) {
        if (event->isReleased())
            keyTriggers->keyUp(event->getKey());
        else
            keyTriggers->keyDown(event->getKey());
    }
    if (owner) {
        if (const P<IWindow> parent = owner->getParent())
            parent->dispatchKeyEvent(event);
    }
}

void CCoreWindow::handleKey(wxKeyEvent& event, bool pressed) {
    event.Skip();
    const uint32_t hardwareCode = event.GetRawKeyCode();
    const auto held = std::find(keysHeld.begin(), keysHeld.end(), hardwareCode);
    const bool repeated = pressed && held != keysHeld.end();
    if (pressed && !repeated)
        keysHeld.push_back(hardwareCode);
    else if (!pressed && held != keysHeld.end())
        keysHeld.erase(held);
    if (!owner || repeated)
        return;
    const int32_t code = frameworkKeyCode(event.GetKeyCode(), pressed);
    if (code == 0)
        return;
    const P<IBase> keep(static_cast<ICoreWindow*>(this));
    const P<CKeyEvent> keyEvent = create<CKeyEvent>(P<IBase>(owner), pressed ? 0 : 1, code);
    if (keyTriggers) {
        if (pressed)
            keyTriggers->keyDown(code);
        else
            keyTriggers->keyUp(code);
    }
    if (const P<IWindow> parent = owner->getParent())
        parent->dispatchKeyEvent(keyEvent.get());
    // A Tab that moved the focus by the window's own order is not for wx's navigation as well.
    if (code == 9 && pressed && moveFocus(event.ShiftDown()))
        event.Skip(false);
    owner->getKeyHandlers().call(keyEvent.get());
}

bool CCoreWindow::moveFocus(bool backwards) {
    const P<IWindowDelegate> delegate = owner ? owner->getDelegate() : P<IWindowDelegate>();
    if (!delegate)
        return false;
    auto step = [&](IWindow* from) {
        return backwards ? delegate->getPreviousInFocusOrder(from) : delegate->getNextInFocusOrder(from);
    };
    // An order that comes round again without a window to take the focus ends the search.
    std::vector<IWindow*> seen{owner};
    for (P<IWindow> candidate = step(owner); candidate; candidate = step(candidate.get())) {
        if (std::find(seen.begin(), seen.end(), candidate.get()) != seen.end())
            return false;
        if (candidate->isEnabled() && candidate->isShowing()) {
            candidate->requestFocus();
            return true;
        }
        seen.push_back(candidate.get());
    }
    return false;
}

void CCoreWindow::handleWheel(wxMouseEvent& event) {
    event.Skip();
    if (!owner)
        return;
    const int notch = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const double delta = static_cast<double>(event.GetWheelRotation()) / notch;
    const int32_t kind = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? 1 : 0;
    const P<CMouseWheelEvent> wheelEvent =
        create<CMouseWheelEvent>(P<IBase>(owner), delta, kind, CPoint(event.GetX(), event.GetY()));
    owner->getMouseWheelHandlers().call(wheelEvent.get());
}

void CCoreWindow::handleDestroyed() {
    if (destroying)
        return;
    const P<IBase> keep(static_cast<ICoreWindow*>(this));
    unhook();
}

void CCoreWindow::handleClose(wxCloseEvent& event) {
    event.Skip();
}

void CCoreWindow::handleGeometryChanged() {
    notifyRectListeners();
}

void CCoreWindow::notifyRectListeners() {
    if (!owner)
        return;
    windowRectListeners.notify([&](IWindowRectListener& l) { l.windowRectChanged(owner); });
}

namespace {
int32_t buttonOf(const wxMouseEvent& event) {
    switch (event.GetButton()) {
        case wxMOUSE_BTN_RIGHT:
            return IMouseButtonEvent::kRight;
        case wxMOUSE_BTN_MIDDLE:
            return IMouseButtonEvent::kMiddle;
        case wxMOUSE_BTN_AUX1:
            return IMouseButtonEvent::kExtra1;
        case wxMOUSE_BTN_AUX2:
            return IMouseButtonEvent::kExtra2;
        default:
            return IMouseButtonEvent::kLeft;
    }
}
}  // namespace

void CCoreWindow::handleMouse(wxMouseEvent& event) {
    if (!owner)
        return;
    const P<IBase> source(static_cast<IBase*>(owner));
    const CPoint position(event.GetX(), event.GetY());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_ENTER_WINDOW || type == wxEVT_LEAVE_WINDOW) {
        const auto cross = create<CMouseCrossEvent>(source, type == wxEVT_LEAVE_WINDOW ? 1 : 0);
        mouseCrossListeners.notify([&](IMouseCrossListener& l) { l.mouseCrossed(cross.get()); });
        return;
    }
    if (type == wxEVT_MOTION) {
        const auto move = create<CMouseMoveEvent>(source, position);
        mouseMoveListeners.notify([&](IMouseMoveListener& l) { l.mouseMoved(move.get()); });
        if (dragButton >= 0) {
            const auto drag = create<CMouseDragEvent>(source, dragStart, position, dragButton);
            if (!dragging) {
                dragging = true;
                mouseDragListeners.notify([&](IMouseDragListener& l) { l.dragStarted(drag.get()); });
            } else {
                mouseDragListeners.notify([&](IMouseDragListener& l) { l.dragMoved(drag.get()); });
            }
        }
        return;
    }
    const int32_t button = buttonOf(event);
    auto tell = [&](int32_t kind) {
        const auto e = create<CMouseButtonEvent>(source, kind, button, position);
        mouseButtonListeners.notify([&](IMouseButtonListener& l) { l.mouseButton(e.get()); });
    };
    if (event.ButtonDown()) {
        tell(IMouseButtonEvent::kPressed);
        if (dragButton < 0) {
            dragButton = button;
            dragStart = position;
            dragging = false;
        }
    } else if (event.ButtonDClick()) {
        tell(IMouseButtonEvent::kPressed);
        tell(IMouseButtonEvent::kDoubleClicked);
    } else if (event.ButtonUp()) {
        tell(IMouseButtonEvent::kReleased);
        tell(IMouseButtonEvent::kClicked);
        if (button == dragButton)
            endDrag(position, 0);
    }
}

void CCoreWindow::endDrag(const CPoint& position, int32_t cancelled) {
    const bool wasDragging = dragging;
    const int32_t button = dragButton;
    dragButton = -1;
    dragging = false;
    if (!wasDragging || !owner)
        return;
    const auto drag = create<CMouseDragEvent>(P<IBase>(static_cast<IBase*>(owner)), dragStart, position, button);
    mouseDragListeners.notify([&](IMouseDragListener& l) { l.dragEnded(drag.get(), cancelled); });
}

void CCoreWindow::handleCaptureLost() {
    endDrag(dragStart, 1);
}

void CCoreWindow::handleFocus(bool focused) {
    // Keys held while the focus moves are never seen going up here.
    keysHeld.clear();
    if (keyTriggers)
        keyTriggers->reset();
    if (!owner)
        return;
    owner->setFocused(focused);
    windowFocusListeners.notify([&](IWindowFocusListener& l) { l.focusChanged(owner); });
}

void CCoreWindow::setText(const String& text) {
    if (handle)
        handle->SetLabel(wxString::FromUTF8(toUtf8(text)));
}

String CCoreWindow::getText() {
    if (!handle)
        return String("");
    return fromUTF8(std::string_view(handle->GetLabel().ToStdString(wxConvUTF8)));
}

void CCoreWindow::setTextColor(uint32_t color) {
    textColor = color;
    textColorSet = true;
    if (handle) {
        handle->SetForegroundColour(toWxColour(color));
        handle->Refresh();
    }
}

void CCoreWindow::resetTextColor() {
    textColorSet = false;
    if (handle) {
        handle->SetForegroundColour(wxNullColour);
        handle->Refresh();
    }
}

bool CCoreWindow::getTextColor(uint32_t& color) {
    if (textColorSet)
        color = textColor;
    return textColorSet;
}

void CCoreWindow::setBackgroundColor(uint32_t color) {
    backgroundColor = color;
    backgroundColorSet = true;
    if (handle) {
        handle->SetBackgroundColour(toWxColour(color));
        handle->Refresh();
    }
}

void CCoreWindow::resetBackgroundColor() {
    backgroundColorSet = false;
    if (handle) {
        handle->SetBackgroundColour(wxNullColour);
        handle->Refresh();
    }
}

bool CCoreWindow::getBackgroundColor(uint32_t& color) {
    if (backgroundColorSet)
        color = backgroundColor;
    return backgroundColorSet;
}

void CCoreWindow::setVisible(bool visible) {
    if (handle)
        handle->Show(visible);
}

bool CCoreWindow::isVisible() {
    return handle && handle->IsShown();
}

bool CCoreWindow::isShowing() {
    return handle && handle->IsShownOnScreen();
}

void CCoreWindow::setEnabled(bool enabled) {
    if (handle)
        handle->Enable(enabled);
}

bool CCoreWindow::isEnabled() {
    return handle && handle->IsThisEnabled();
}

void CCoreWindow::setFocus() {
    if (handle)
        handle->SetFocus();
}

void CCoreWindow::setPosition(const CPoint& position) {
    if (handle)
        handle->Move(position.x, position.y);
}

CPoint CCoreWindow::getPosition() {
    if (!handle)
        return CPoint();
    const wxPoint p = handle->GetPosition();
    return CPoint(p.x, p.y);
}

void CCoreWindow::setSize(const CSize& size) {
    if (handle)
        handle->SetSize(size.width, size.height);
}

CSize CCoreWindow::getSize() {
    if (!handle)
        return CSize();
    const wxSize s = handle->GetSize();
    return CSize(s.x, s.y);
}

void CCoreWindow::setRect(const CRect& rect) {
    if (handle)
        handle->SetSize(rect.x, rect.y, rect.width, rect.height, wxSIZE_ALLOW_MINUS_ONE);
}

CRect CCoreWindow::getRect() {
    return CRect(getPosition(), getSize());
}

CRect CCoreWindow::getClientRect() {
    if (!handle)
        return CRect();
    const wxSize s = handle->GetClientSize();
    return CRect(0, 0, s.x, s.y);
}

CSize CCoreWindow::windowSizeForClientSize(const CSize& size) {
    if (!handle)
        return size;
    const wxSize s = handle->ClientToWindowSize(wxSize(size.width, size.height));
    return CSize(s.x, s.y);
}

CSize CCoreWindow::clientSizeForWindowSize(const CSize& size) {
    const CSize probe = windowSizeForClientSize(CSize(100, 100));
    return CSize(size.width + 100 - probe.width, size.height + 100 - probe.height);
}

CPoint CCoreWindow::getClientOffset() {
    if (!handle)
        return CPoint();
    const wxPoint p = handle->GetClientAreaOrigin();
    return CPoint(p.x, p.y);
}

void CCoreWindow::toFront() {
    if (handle)
        handle->Raise();
}

void CCoreWindow::addMouseCrossListener(const PFrail<IMouseCrossListener>& l) {
    mouseCrossListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeMouseCrossListener(IMouseCrossListener* l) {
    return mouseCrossListeners.remove(l);
}
void CCoreWindow::addMouseMoveListener(const PFrail<IMouseMoveListener>& l) {
    mouseMoveListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeMouseMoveListener(IMouseMoveListener* l) {
    return mouseMoveListeners.remove(l);
}
void CCoreWindow::addMouseDragListener(const PFrail<IMouseDragListener>& l) {
    mouseDragListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeMouseDragListener(IMouseDragListener* l) {
    return mouseDragListeners.remove(l);
}
void CCoreWindow::addFileDropListener(const PFrail<IFileDropListener>& l) {
    fileDropListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeFileDropListener(IFileDropListener* l) {
    return fileDropListeners.remove(l);
}
void CCoreWindow::addMouseButtonListener(const PFrail<IMouseButtonListener>& l) {
    mouseButtonListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeMouseButtonListener(IMouseButtonListener* l) {
    return mouseButtonListeners.remove(l);
}
void CCoreWindow::addWindowRectListener(const PFrail<IWindowRectListener>& l) {
    windowRectListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeWindowRectListener(IWindowRectListener* l) {
    return windowRectListeners.remove(l);
}
void CCoreWindow::addWindowFocusListener(const PFrail<IWindowFocusListener>& l) {
    windowFocusListeners.add(l.get(), l.isOwning());
}
bool CCoreWindow::removeWindowFocusListener(IWindowFocusListener* l) {
    return windowFocusListeners.remove(l);
}

void CCoreWindow::clearSizeHintFlags() {
    sizeHint.widthValid = false;
    sizeHint.heightValid = false;
}

void CCoreWindow::placeAt(const CPoint& position) {
    const CRect wanted(position, sizeHint.size());
    if (getRect() != wanted)
        setRect(wanted);
}

LayoutInfo CCoreWindow::computeSize(int32_t) {
    return LayoutInfo(0, 0, true, true);
}

void CCoreWindow::repaint(const CRect* rect, bool children) {
    invalidate(rect, children);
    updateNow();
}

void CCoreWindow::invalidate(const CRect* rect, bool) {
    if (!handle)
        return;
    if (rect) {
        const wxRect area(rect->x, rect->y, rect->width, rect->height);
        handle->Refresh(true, &area);
    } else {
        handle->Refresh(true);
    }
}

void CCoreWindow::updateNow() {
    if (handle)
        handle->Update();
}

void CCoreWindow::setFont(const P<IFont>& value) {
    font = value;
    if (handle && value)
        handle->SetFont(toWxFont(*value));
}

P<IFont> CCoreWindow::getDefaultFont() {
    return windowSystem ? windowSystem->getDefaultFont() : CFontFactory::getDefaultGuiFont();
}

CSize CCoreWindow::measureText(const String& text, const P<IFont>& with) {
    auto measuring = create<CDIBDraw>(1, 1);
    measuring->setFont(with ? with : (font ? font : getDefaultFont()));
    return measuring->getTextExtent(text);
}

void CCoreWindow::setMouseCursor(const P<IMouseCursor>& value) {
    auto* own = checkedCast<CMouseCursor>(value.get());
    cursor = value;
    if (handle)
        handle->SetCursor(own ? own->getCursor() : wxNullCursor);
}

void CCoreWindow::setToolTipText(const String& text) {
    if (!handle)
        return;
    if (text->getLength() == 0)
        handle->UnsetToolTip();
    else
        handle->SetToolTip(wxString::FromUTF8(toUtf8(text)));
}

}  // namespace zimra::gui::wx
