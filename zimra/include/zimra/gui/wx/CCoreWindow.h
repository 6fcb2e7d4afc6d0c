// The core window over one wx window: it mirrors the framework window's state onto it and turns its events
// into the framework's listener calls.
#pragma once

#include <memory>
#include <vector>

#include "zimra/CKeyTriggerManager.h"
#include "zimra/CObject.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/IWindowSystem.h"
#include "zimra/gui/TListenerList.h"

class wxCloseEvent;
class wxMouseEvent;
class wxKeyEvent;
class wxFont;

namespace zimra::gui::wx {

class CDropTarget;

// A hooked core window binds its handlers to the wx window and marks the window as its own (fromHandle);
// both are taken away again when the core window goes, also when the wx window lives on (a window it only
// took over). An owned wx window is destroyed with the core window.
class CCoreWindow : public CObject, public virtual ICoreWindow {
public:
    // `owner` is the framework window (not counted). The state of the owner is copied onto the wx window.
    CCoreWindow(IWindow* owner, wxWindow* handle, bool ownsHandle, IWindowSystem* windowSystem, bool hooked = true);
    ~CCoreWindow() override;
    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;

    // The core window that marked the wx window, or null.
    static CCoreWindow* fromHandle(const wxWindow* handle);

    void setText(const String& text) override;
    String getText() override;
    void setTextColor(uint32_t color) override;
    void resetTextColor() override;
    bool getTextColor(uint32_t& color) override;
    void setBackgroundColor(uint32_t color) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(uint32_t& color) override;
    void setVisible(bool visible) override;
    bool isVisible() override;
    bool isShowing() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void setFocus() override;
    void setPosition(const CPoint& position) override;
    CPoint getPosition() override;
    void setSize(const CSize& size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    CRect getClientRect() override;
    CSize windowSizeForClientSize(const CSize& size) override;
    CSize clientSizeForWindowSize(const CSize& size) override;
    CPoint getClientOffset() override;
    void toFront() override;

    void addMouseCrossListener(const PFrail<IMouseCrossListener>& listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListener(const PFrail<IMouseMoveListener>& listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListener(const PFrail<IMouseDragListener>& listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addFileDropListener(const PFrail<IFileDropListener>& listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void addMouseButtonListener(const PFrail<IMouseButtonListener>& listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    void addWindowRectListener(const PFrail<IWindowRectListener>& listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;
    void addWindowFocusListener(const PFrail<IWindowFocusListener>& listener) override;
    bool removeWindowFocusListener(IWindowFocusListener* listener) override;
    void setAcceptFiles(bool accept) override;
    void setDragDropListener(const PFrail<IDragDropListener>& listener) override;
    void addKeyTrigger(const P<IKeyTrigger>& trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    void propagateKeyEvent(IKeyEvent* event) override;
    // The wx drop target the window got for drops, or null.
    CDropTarget* getDropTarget() const { return dropTarget; }

    void clearSizeHintFlags() override;
    bool reviseSizeHint() override { return false; }
    void placeAt(const CPoint& position) override;
    void setSizeHint(const LayoutInfo& hint) override { sizeHint = hint; }
    LayoutInfo getSizeHint() override { return sizeHint; }
    LayoutInfo computeSize(int32_t kind) override;
    bool constrainsSize() override { return false; }
    void constrainSize(CSize&) override {}

    void repaint(const CRect* rect, bool children) override;
    void invalidate(const CRect* rect, bool children) override;
    void updateNow() override;
    void setFont(const P<IFont>& font) override;
    P<IFont> getFont() override { return font; }
    P<IFont> getDefaultFont() override;
    CSize measureText(const String& text, const P<IFont>& font) override;
    void setToolTipText(const String& text) override;
    void setMouseCursor(const P<IMouseCursor>& cursor) override;

    wxWindow* getNativeWindow() override { return handle; }
    // A loop of someone else's (a drag and drop) took the mouse and its button's release: a mouse drag of
    // the window ends as cancelled, as when the window loses the mouse.
    void cancelMouseDrag() { handleCaptureLost(); }

    class Hook;

protected:
    IWindow* getOwner() const { return owner; }
    bool ownsNativeWindow() const { return ownsHandle; }
    IWindowSystem* getWindowSystem() const { return windowSystem; }
    bool isDestroying() const { return destroying; }
    // The wx window asks to close (top-level windows only); the default lets it close.
    virtual void handleClose(wxCloseEvent& event);
    // The wx window is going away under the core window.
    virtual void handleDestroyed();
    virtual void handleGeometryChanged();
    void notifyRectListeners();

private:
    friend class Hook;
    void unhook();
    void handleMouse(wxMouseEvent& event);
    void handleCaptureLost();
    void endDrag(const CPoint& position, int32_t cancelled);
    void handleFocus(bool focused);
    void handleKey(wxKeyEvent& event, bool pressed);
    void handleWheel(wxMouseEvent& event);
    // Tab: the focus goes to the next (previous) window of the owner's focus order that is enabled and
    // showing. True when it went somewhere.
    bool moveFocus(bool backwards);

    IWindow* owner;
    wxWindow* handle;
    bool ownsHandle;
    IWindowSystem* windowSystem;
    std::unique_ptr<Hook> hook;
    TListenerList<IMouseCrossListener> mouseCrossListeners;
    TListenerList<IMouseMoveListener> mouseMoveListeners;
    TListenerList<IMouseDragListener> mouseDragListeners;
    TListenerList<IMouseButtonListener> mouseButtonListeners;
    TListenerList<IFileDropListener> fileDropListeners;
    int32_t dragButton = -1;
    CPoint dragStart;
    bool dragging = false;
    TListenerList<IWindowRectListener> windowRectListeners;
    TListenerList<IWindowFocusListener> windowFocusListeners;
    uint32_t textColor = 0;
    bool textColorSet = false;
    uint32_t backgroundColor = 0;
    bool backgroundColorSet = false;
    P<IFont> font;
    LayoutInfo sizeHint;
    P<IMouseCursor> cursor;
    bool destroying = false;
    bool acceptFiles = false;
    PFrail<IDragDropListener> dragDropListener;
    CDropTarget* dropTarget = nullptr;
    // Made with the first key trigger; the window system's work loop lets its sequences expire.
    P<CKeyTriggerManager> keyTriggers;
    // Hardware codes of the keys seen going down and not yet up: wxGTK leaves the key event's
    // auto-repeat flag unset, so a press of a key already held is how a repeat shows.
    std::vector<uint32_t> keysHeld;
    // Gives the window a drop target while it takes drops, and takes it away when it no longer does.
    void updateDropTarget();
};

// wx fonts for framework fonts (Pango describes both).
wxFont toWxFont(IFont& font);

}  // namespace zimra::gui::wx
