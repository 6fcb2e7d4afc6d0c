// A framework window: a layout group with a place in a window tree, visual state, listener lists and, while
// it is realized, a core window that is the system window behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IObjectDestructListener.h"
#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/ILayoutGroup.h"
#include "zimra/gui/IMouseCursor.h"
#include "zimra/gui/IWindowSystem.h"
#include "zimra/IKeyTrigger.h"
#include "zimra/gui/InputEvents.h"
#include "zimra/gui/WindowEventHandlers.h"
#include "zimra/gui/WindowListeners.h"

namespace zimra::gui {

class IWindow;

// Adjusts the layout information a window computes, per kind.
class ILayoutInfoModifier : public virtual IBase {
public:
    virtual void adjustLayoutInfo(IWindow* window, LayoutInfo& info) = 0;
};

class IWindow : public virtual ILayoutGroup {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setAttachedObject(const P<IBase>& object) = 0;
    virtual P<IBase> getAttachedObject() = 0;
    virtual void setTextColor(uint32_t color) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(uint32_t& color) = 0;
    virtual void setBackgroundColor(uint32_t color) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(uint32_t& color) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    virtual bool isShowing() = 0;
    virtual CRect getScreenRect() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void requestFocus() = 0;
    virtual bool hasFocus() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize clientToWindowSize(const CSize& size) = 0;
    virtual CSize windowToClientSize(const CSize& size) = 0;
    virtual CPoint getChildOrigin(const CPoint& point) = 0;
    virtual CPoint getClientOffset() = 0;

    // Listeners: a raw pointer is held without a reference, a strong pointer with one.
    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListener(const P<IMouseCrossListener>& listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListener(const P<IMouseMoveListener>& listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListener(const P<IMouseDragListener>& listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual void addFileDropListener(const P<IFileDropListener>& listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListener(const P<IMouseButtonListener>& listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addWindowRectListener(IWindowRectListener* listener) = 0;
    virtual void addWindowRectListener(const P<IWindowRectListener>& listener) = 0;
    virtual bool removeWindowRectListener(IWindowRectListener* listener) = 0;
    virtual void addWindowFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addWindowFocusListener(const P<IWindowFocusListener>& listener) = 0;
    virtual bool removeWindowFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual void addVisibilityListener(const P<IWindowVisibilityListener>& listener) = 0;
    virtual bool removeVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual void addDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual void addDisplayLinkListener(const P<IWindowDisplayLinkListener>& listener) = 0;
    virtual bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual void addObjectDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addObjectDestructListener(const P<IObjectDestructListener>& listener) = 0;
    virtual bool removeObjectDestructListener(IObjectDestructListener* listener) = 0;

    virtual P<ICoreWindow> getCoreWindow() = 0;
    virtual bool isRealized() = 0;
    virtual void realize() = 0;
    virtual void unrealize() = 0;
    virtual void onParentWindowSystemChanged() = 0;

    // The group defaults to the window's own.
    virtual void addChild(IWindow* child, ILayoutGroup* group) = 0;
    virtual bool removeChild(IWindow* child) = 0;
    virtual void removeAllChildren() = 0;
    virtual P<IWindow> findChild(const String& name, bool recursive) = 0;
    virtual P<IWindow> findChildImpl(const String& name, bool recursive) = 0;
    // First added first.
    virtual std::vector<P<IWindow>> getChildren() = 0;
    // Bottom to top.
    virtual std::vector<P<IWindow>> getStackedChildren() = 0;
    virtual P<IWindow> getParent() = 0;
    virtual void detachFromParent() = 0;
    virtual void setParent(IWindow* parent) = 0;
    virtual void clearParent(IWindow* parent) = 0;
    virtual void raiseChild(IWindow* child) = 0;

    virtual void repaint(const CRect* rect, bool children) = 0;
    virtual void invalidate(const CRect* rect, bool children) = 0;
    virtual void update() = 0;
    virtual void setFont(const P<IFont>& font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual P<IFont> getDefaultFont() = 0;
    virtual CSize measureText(const String& text, const P<IFont>& font) = 0;
    virtual void setExtraObject(const P<IBase>& object) = 0;
    virtual P<IBase> getExtraObject() = 0;
    virtual void setFocused(bool focused) = 0;
    virtual void childFocusChanged(IWindow* child) = 0;

    virtual void setWindowSystem(const P<IWindowSystem>& system) = 0;
    virtual P<IWindowSystem> getWindowSystem() = 0;
    virtual P<IWindowSystem> getInheritedWindowSystem() = 0;
    virtual void setChildWindowSystem(const P<IWindowSystem>& system) = 0;
    virtual P<IWindowSystem> getChildWindowSystemOverride() = 0;
    virtual P<IWindowSystem> getChildWindowSystem() = 0;

    // Kinds 0, 1 and 2; the modifier may change what computeLayoutInfo answers for its kind.
    virtual void setLayoutInfoModifier(int32_t kind, const P<ILayoutInfoModifier>& modifier) = 0;
    virtual P<ILayoutInfoModifier> getLayoutInfoModifier(int32_t kind) = 0;
    virtual void setMouseCursor(const P<IMouseCursor>& cursor) = 0;
    virtual P<IMouseCursor> getMouseCursor() = 0;
    virtual void setToolTipText(const String& text) = 0;
    virtual String getToolTipText() = 0;
    virtual P<IValueList> getProperties() = 0;
    virtual void setAcceptFiles(bool accept) = 0;
    virtual bool acceptsFiles() = 0;
    // The receiver of drops on the window: a raw pointer is held without a reference. Null removes it.
    virtual void setDragDropListener(IDragDropListener* listener) = 0;
    virtual void setDragDropListener(const P<IDragDropListener>& listener) = 0;
    virtual PFrail<IDragDropListener> getDragDropListener() = 0;

    // The keyboard focus order (the Tab key) comes from the delegate; without one Tab leaves the focus.
    virtual void setDelegate(const P<IWindowDelegate>& delegate) = 0;
    virtual P<IWindowDelegate> getDelegate() = 0;
    // Called by the core window with every mouse-wheel event, and with every key press and release after the
    // key triggers, the parents and the focus order had it.
    virtual CEventHandlerList<IMouseWheelEvent>& getMouseWheelHandlers() = 0;
    virtual CEventHandlerList<IKeyEvent>& getKeyHandlers() = 0;
    // Keyboard shortcuts that fire while the window or one of its children has the keyboard.
    virtual void addKeyTrigger(const P<IKeyTrigger>& trigger) = 0;
    virtual bool removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual std::vector<P<IKeyTrigger>> getKeyTriggers() = 0;
    // A key of this window or of a child: the window's key triggers see it, then the parents'.
    virtual void dispatchKeyEvent(IKeyEvent* event) = 0;
};

}  // namespace zimra::gui
