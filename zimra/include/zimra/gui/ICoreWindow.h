// The system window behind a framework window: the framework window forwards its state and operations to it,
// and it delivers the system's input to the window's listeners.
#pragma once

#include <cstdint>

#include "zimra/CPoint.h"
#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IBase.h"
#include "zimra/IKeyTrigger.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/String.h"
#include "zimra/gui/IDragDrop.h"
#include "zimra/gui/IFont.h"
#include "zimra/gui/IMouseCursor.h"
#include "zimra/gui/LayoutInfo.h"
#include "zimra/gui/WindowListeners.h"

class wxWindow;

namespace zimra::gui {

// Colours are COLORREF values. Geometry is in the parent's client coordinates, on the screen for top-level
// windows. Every operation works, doing nothing, once the system window is gone.
class ICoreWindow : public virtual IBase {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setTextColor(uint32_t color) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(uint32_t& color) = 0;
    virtual void setBackgroundColor(uint32_t color) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(uint32_t& color) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    // Visible with every system parent visible.
    virtual bool isShowing() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void setFocus() = 0;
    virtual void setPosition(const CPoint& position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(const CSize& size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize windowSizeForClientSize(const CSize& size) = 0;
    virtual CSize clientSizeForWindowSize(const CSize& size) = 0;
    // Where the client area starts inside the window.
    virtual CPoint getClientOffset() = 0;
    virtual void toFront() = 0;

    virtual void addMouseCrossListener(const PFrail<IMouseCrossListener>& listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListener(const PFrail<IMouseMoveListener>& listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListener(const PFrail<IMouseDragListener>& listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addFileDropListener(const PFrail<IFileDropListener>& listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void addMouseButtonListener(const PFrail<IMouseButtonListener>& listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addWindowRectListener(const PFrail<IWindowRectListener>& listener) = 0;
    virtual bool removeWindowRectListener(IWindowRectListener* listener) = 0;
    virtual void addWindowFocusListener(const PFrail<IWindowFocusListener>& listener) = 0;
    virtual bool removeWindowFocusListener(IWindowFocusListener* listener) = 0;
    // Files dropped on a window that takes them go to the file-drop listeners; with a drag-drop listener
    // every drop goes to that listener instead.
    virtual void setAcceptFiles(bool accept) = 0;
    virtual void setDragDropListener(const PFrail<IDragDropListener>& listener) = 0;
    virtual void addKeyTrigger(const P<IKeyTrigger>& trigger) = 0;
    virtual void removeKeyTrigger(IKeyTrigger* trigger) = 0;
    // Feeds the key to the window's key triggers, then hands it to the owner's parent.
    virtual void propagateKeyEvent(IKeyEvent* event) = 0;

    virtual void clearSizeHintFlags() = 0;
    // True when the natural size changed with the assigned hint, so that the layout runs again.
    virtual bool reviseSizeHint() = 0;
    // Moves to the point with the hint's size.
    virtual void placeAt(const CPoint& position) = 0;
    virtual void setSizeHint(const LayoutInfo& hint) = 0;
    virtual LayoutInfo getSizeHint() = 0;
    // The natural size of the kind (0 minimum, 1 preferred, 2 maximum; -1 in a maximum: none).
    virtual LayoutInfo computeSize(int32_t kind) = 0;
    virtual bool constrainsSize() = 0;
    virtual void constrainSize(CSize& size) = 0;

    virtual void repaint(const CRect* rect, bool children) = 0;
    virtual void invalidate(const CRect* rect, bool children) = 0;
    virtual void updateNow() = 0;
    virtual void setFont(const P<IFont>& font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual P<IFont> getDefaultFont() = 0;
    virtual CSize measureText(const String& text, const P<IFont>& font) = 0;
    virtual void setToolTipText(const String& text) = 0;
    // CCastError for a cursor the window system did not make.
    virtual void setMouseCursor(const P<IMouseCursor>& cursor) = 0;

    // The system window; null once it is gone.
    virtual wxWindow* getNativeWindow() = 0;
};

}  // namespace zimra::gui
