// The base of every framework window: a layout group with a parent, ordered children, visual state, listener
// lists and, while realized, a core window. It exists and lays out without one; the core window is made when
// the parent is realized (frames realize themselves) and every state change is mirrored to it.
#pragma once

#include <vector>

#include "zimra/gui/CLayoutGroup.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/TListenerList.h"

namespace zimra::gui {

class CWindow : public CLayoutGroup, public virtual IWindow {
public:
    // The value list's "visible" and "enabled" (default true) set the start state; the list is cloned as the
    // window's properties.
    CWindow(const IValueList* values, const P<IWindowSystem>& windowSystem);
    ~CWindow() override;

    void setText(const String& text) override;
    String getText() override;
    void setAttachedObject(const P<IBase>& object) override;
    P<IBase> getAttachedObject() override { return attachedObject; }
    void setTextColor(uint32_t color) override;
    void resetTextColor() override;
    bool getTextColor(uint32_t& color) override;
    void setBackgroundColor(uint32_t color) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(uint32_t& color) override;
    void setVisible(bool visible) override;
    bool isVisible() override { return visible; }
    bool isShowing() override;
    CRect getScreenRect() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override { return enabled; }
    void requestFocus() override;
    bool hasFocus() override { return focused; }
    CRect getClientRect() override;
    CSize clientToWindowSize(const CSize& size) override;
    CSize windowToClientSize(const CSize& size) override;
    CPoint getChildOrigin(const CPoint& point) override;
    CPoint getClientOffset() override;

    void addMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseCrossListener(const P<IMouseCrossListener>& listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseMoveListener(const P<IMouseMoveListener>& listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addMouseDragListener(const P<IMouseDragListener>& listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addFileDropListener(IFileDropListener* listener) override;
    void addFileDropListener(const P<IFileDropListener>& listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    void addMouseButtonListener(const P<IMouseButtonListener>& listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    void addWindowRectListener(IWindowRectListener* listener) override;
    void addWindowRectListener(const P<IWindowRectListener>& listener) override;
    bool removeWindowRectListener(IWindowRectListener* listener) override;
    void addWindowFocusListener(IWindowFocusListener* listener) override;
    void addWindowFocusListener(const P<IWindowFocusListener>& listener) override;
    bool removeWindowFocusListener(IWindowFocusListener* listener) override;
    void addVisibilityListener(IWindowVisibilityListener* listener) override;
    void addVisibilityListener(const P<IWindowVisibilityListener>& listener) override;
    bool removeVisibilityListener(IWindowVisibilityListener* listener) override;
    void addDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    void addDisplayLinkListener(const P<IWindowDisplayLinkListener>& listener) override;
    bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    void addObjectDestructListener(IObjectDestructListener* listener) override;
    void addObjectDestructListener(const P<IObjectDestructListener>& listener) override;
    bool removeObjectDestructListener(IObjectDestructListener* listener) override;

    P<ICoreWindow> getCoreWindow() override { return core; }
    bool isRealized() override { return static_cast<bool>(core); }
    void realize() override;
    void unrealize() override;
    void onParentWindowSystemChanged() override;

    void addChild(IWindow* child, ILayoutGroup* group) override;
    bool removeChild(IWindow* child) override;
    void removeAllChildren() override;
    P<IWindow> findChild(const String& name, bool recursive) override { return findChildImpl(name, recursive); }
    P<IWindow> findChildImpl(const String& name, bool recursive) override;
    std::vector<P<IWindow>> getChildren() override { return children; }
    std::vector<P<IWindow>> getStackedChildren() override { return zOrder; }
    P<IWindow> getParent() override { return P<IWindow>(parent); }
    void detachFromParent() override;
    void setParent(IWindow* parent) override;
    void clearParent(IWindow* parent) override;
    void raiseChild(IWindow* child) override;

    void repaint(const CRect* rect, bool children) override;
    void invalidate(const CRect* rect, bool children) override;
    void update() override;
    void setFont(const P<IFont>& font) override;
    P<IFont> getFont() override { return font; }
    P<IFont> getDefaultFont() override;
    CSize measureText(const String& text, const P<IFont>& font) override;
    void setExtraObject(const P<IBase>& object) override { extraObject = object; }
    P<IBase> getExtraObject() override { return extraObject; }
    void setFocused(bool focused) override;
    void childFocusChanged(IWindow* child) override;

    void setWindowSystem(const P<IWindowSystem>& system) override;
    P<IWindowSystem> getWindowSystem() override { return ownWindowSystem; }
    P<IWindowSystem> getInheritedWindowSystem() override { return windowSystem; }
    void setChildWindowSystem(const P<IWindowSystem>& system) override;
    P<IWindowSystem> getChildWindowSystemOverride() override { return childWindowSystemOverride; }
    P<IWindowSystem> getChildWindowSystem() override { return childWindowSystem; }

    void setLayoutInfoModifier(int32_t kind, const P<ILayoutInfoModifier>& modifier) override;
    P<ILayoutInfoModifier> getLayoutInfoModifier(int32_t kind) override;
    void setMouseCursor(const P<IMouseCursor>& cursor) override;
    P<IMouseCursor> getMouseCursor() override { return mouseCursor; }
    void setToolTipText(const String& text) override;
    String getToolTipText() override { return toolTipText; }
    P<IValueList> getProperties() override;
    void setAcceptFiles(bool accept) override;
    bool acceptsFiles() override { return acceptFiles; }
    void setDragDropListener(IDragDropListener* listener) override;
    void setDragDropListener(const P<IDragDropListener>& listener) override;
    PFrail<IDragDropListener> getDragDropListener() override { return dragDropListener; }
    void setDelegate(const P<IWindowDelegate>& value) override { delegate = value; }
    P<IWindowDelegate> getDelegate() override { return delegate; }
    CEventHandlerList<IMouseWheelEvent>& getMouseWheelHandlers() override { return mouseWheelHandlers; }
    CEventHandlerList<IKeyEvent>& getKeyHandlers() override { return keyHandlers; }
    void addKeyTrigger(const P<IKeyTrigger>& trigger) override;
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    std::vector<P<IKeyTrigger>> getKeyTriggers() override { return keyTriggers; }
    void dispatchKeyEvent(IKeyEvent* event) override;

    // Geometry and layout reach the core window as well.
    void setPosition(const CPoint& position) override;
    void setSize(const CSize& size) override;
    void setRect(const CRect& rect) override;
    void placeAt(const CPoint& position) override;
    void invalidateLayout() override;
    bool updateLayout(bool force) override;
    void layoutChildren() override;
    void setLayoutInfo(const LayoutInfo& info) override;
    LayoutInfo computeLayoutInfo(int32_t kind) override;
    bool needsLayout() override;
    void constrainSize(CSize& size) override;
    void bringToFront() override;

    LayoutInfo toContentInfo(const LayoutInfo& info) override;
    LayoutInfo toOuterInfo(const LayoutInfo& info) override;
    CPoint toChildOrigin(const CPoint& point) override { return getChildOrigin(point); }
    // Tells the destruct listeners, lets go of children, parent and items; once in a window's life.
    void dispose() override;

    // The core window's listener lists copy these when it is made.
    const TListenerList<IMouseCrossListener>& getMouseCrossListeners() const { return mouseCrossListeners; }
    const TListenerList<IMouseMoveListener>& getMouseMoveListeners() const { return mouseMoveListeners; }
    const TListenerList<IMouseDragListener>& getMouseDragListeners() const { return mouseDragListeners; }
    const TListenerList<IFileDropListener>& getFileDropListeners() const { return fileDropListeners; }
    const TListenerList<IMouseButtonListener>& getMouseButtonListeners() const { return mouseButtonListeners; }
    const TListenerList<IWindowRectListener>& getWindowRectListeners() const { return windowRectListeners; }
    const TListenerList<IWindowFocusListener>& getWindowFocusListeners() const { return windowFocusListeners; }

protected:
    // Makes the core window through the window system's factories and stores it with setCoreWindow.
    virtual void createCoreWindow() = 0;
    virtual void releaseCoreWindow();
    virtual void onLinked();
    virtual void onUnlinked();
    void setCoreWindow(const P<ICoreWindow>& core) { this->core = core; }
    // Works out the window system to use from the own one and the parent's; frames use the default.
    void computeWindowSystems(const P<IWindowSystem>& fallback);
    void notifyRectListeners();
    // Sets the stored state without telling anyone.
    void storeVisible(bool value) { visible = value; }
    void storeRect(const CRect& rect) { CLayoutGroup::setRect(rect); }

private:
    void notifyDestructListeners();

    String text;
    P<IBase> attachedObject;
    bool visible = true;
    bool enabled = true;
    IWindow* parent = nullptr;
    P<ICoreWindow> core;
    std::vector<P<IWindow>> children;
    std::vector<P<IWindow>> zOrder;
    TListenerList<IMouseCrossListener> mouseCrossListeners;
    TListenerList<IMouseMoveListener> mouseMoveListeners;
    TListenerList<IMouseDragListener> mouseDragListeners;
    TListenerList<IMouseButtonListener> mouseButtonListeners;
    TListenerList<IFileDropListener> fileDropListeners;
    uint32_t textColor = 0;
    bool textColorSet = false;
    uint32_t backgroundColor = 0;
    bool backgroundColorSet = false;
    bool focused = false;
    P<IFont> font;
    P<IWindowSystem> windowSystem;
    P<IWindowSystem> ownWindowSystem;
    P<IWindowSystem> childWindowSystem;
    P<IWindowSystem> childWindowSystemOverride;
    P<IValueList> properties;
    P<IBase> extraObject;
    TListenerList<IWindowFocusListener> windowFocusListeners;
    bool disposed = false;
    TListenerList<IObjectDestructListener> objectDestructListeners;
    TListenerList<IWindowDisplayLinkListener> displayLinkListeners;
    TListenerList<IWindowRectListener> windowRectListeners;
    TListenerList<IWindowVisibilityListener> visibilityListeners;
    String toolTipText;
    bool acceptFiles = false;
    PFrail<IDragDropListener> dragDropListener;
    P<IWindowDelegate> delegate;
    CEventHandlerList<IMouseWheelEvent> mouseWheelHandlers;
    CEventHandlerList<IKeyEvent> keyHandlers;
    std::vector<P<IKeyTrigger>> keyTriggers;
    P<IMouseCursor> mouseCursor;
    P<ILayoutInfoModifier> layoutInfoModifiers[3];
};

}  // namespace zimra::gui
