// The base of every framework window.
#include "zimra/gui/CWindow.h"

#include <algorithm>

#include "TextUnits.h"
#include "zimra/CValueList.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/IFrameWindow.h"

namespace zimra::gui {
namespace {

template <class I>
void addTo(TListenerList<I>& list, I* listener, bool owns, ICoreWindow* core,
           void (ICoreWindow::*forward)(const PFrail<I>&)) {
    if (core && forward)
        (core->*forward)(PFrail<I>(listener, owns));
    list.add(listener, owns);
}

bool eraseFrom(std::vector<P<IWindow>>& list, IWindow* window) {
    const auto at = std::find_if(list.begin(), list.end(), [&](const P<IWindow>& p) { return p.get() == window; });
    if (at == list.end())
        return false;
    list.erase(at);
    return true;
}

}  // namespace

CWindow::CWindow(const IValueList* values, const P<IWindowSystem>& system)
    : CLayoutGroup(nullptr, nullptr, nullptr), ownWindowSystem(system) {
    children.reserve(10);
    zOrder.reserve(10);
    if (values) {
        if (!values->getBool(String("visible"), true))
            setVisible(false);
        if (!values->getBool(String("enabled"), true))
            enabled = false;
        properties = values->clone();
    }
}

CWindow::~CWindow() {
    dispose();
    core = nullptr;
}

void CWindow::setText(const String& value) {
    if (core)
        core->setText(value);
    text = value;
}

String CWindow::getText() {
    // A core window whose system window is gone (closed by the user) has no text to give back.
    if (core && core->getNativeWindow())
        text = core->getText();
    return text;
}

void CWindow::setAttachedObject(const P<IBase>& object) {
    attachedObject = object;
}

void CWindow::setTextColor(uint32_t color) {
    if (core)
        core->setTextColor(color);
    textColor = color;
    textColorSet = true;
}

void CWindow::resetTextColor() {
    if (core)
        core->resetTextColor();
    textColorSet = false;
}

bool CWindow::getTextColor(uint32_t& color) {
    if (textColorSet)
        color = textColor;
    return textColorSet;
}

void CWindow::setBackgroundColor(uint32_t color) {
    if (core)
        core->setBackgroundColor(color);
    backgroundColor = color;
    backgroundColorSet = true;
}

void CWindow::resetBackgroundColor() {
    if (core)
        core->resetBackgroundColor();
    backgroundColorSet = false;
}

bool CWindow::getBackgroundColor(uint32_t& color) {
    if (backgroundColorSet)
        color = backgroundColor;
    return backgroundColorSet;
}

void CWindow::setVisible(bool value) {
    if (value == visible)
        return;
    if (core)
        core->setVisible(value);
    visible = value;
    visibilityListeners.notify([&](IWindowVisibilityListener& l) { l.windowVisibilityChanged(this); });
}

bool CWindow::isShowing() {
    return visible && core && core->isShowing();
}

CRect CWindow::getScreenRect() {
    CRect rect = getRect();
    if (cast<IFrameWindow>(static_cast<IWindow*>(this)))
        return rect;
    for (P<IWindow> up = getParent(); up; up = up->getParent()) {
        const CPoint offset = up->getClientOffset();
        const CPoint position = up->getPosition();
        rect.x += offset.x + position.x;
        rect.y += offset.y + position.y;
        if (cast<IFrameWindow>(up.get()))
            break;
    }
    return rect;
}

void CWindow::setEnabled(bool value) {
    if (core)
        core->setEnabled(value);
    enabled = value;
}

void CWindow::requestFocus() {
    if (core)
        core->setFocus();
}

CRect CWindow::getClientRect() {
    if (core)
        return core->getClientRect();
    return CRect(CPoint(), getSize());
}

CSize CWindow::clientToWindowSize(const CSize& size) {
    return core ? core->windowSizeForClientSize(size) : size;
}

CSize CWindow::windowToClientSize(const CSize& size) {
    return core ? core->clientSizeForWindowSize(size) : size;
}

CPoint CWindow::getChildOrigin(const CPoint& point) {
    // A realized window's children live in its client coordinates; an unrealized one places its items in its
    // parent's.
    return core ? CPoint() : point;
}

CPoint CWindow::getClientOffset() {
    return core ? core->getClientOffset() : CPoint();
}

void CWindow::addMouseCrossListener(IMouseCrossListener* l) {
    addTo(mouseCrossListeners, l, false, core.get(), &ICoreWindow::addMouseCrossListener);
}
void CWindow::addMouseCrossListener(const P<IMouseCrossListener>& l) {
    addTo(mouseCrossListeners, l.get(), true, core.get(), &ICoreWindow::addMouseCrossListener);
}
bool CWindow::removeMouseCrossListener(IMouseCrossListener* l) {
    if (core)
        core->removeMouseCrossListener(l);
    return mouseCrossListeners.remove(l);
}
void CWindow::addMouseMoveListener(IMouseMoveListener* l) {
    addTo(mouseMoveListeners, l, false, core.get(), &ICoreWindow::addMouseMoveListener);
}
void CWindow::addMouseMoveListener(const P<IMouseMoveListener>& l) {
    addTo(mouseMoveListeners, l.get(), true, core.get(), &ICoreWindow::addMouseMoveListener);
}
bool CWindow::removeMouseMoveListener(IMouseMoveListener* l) {
    if (core)
        core->removeMouseMoveListener(l);
    return mouseMoveListeners.remove(l);
}
void CWindow::addMouseDragListener(IMouseDragListener* l) {
    addTo(mouseDragListeners, l, false, core.get(), &ICoreWindow::addMouseDragListener);
}
void CWindow::addMouseDragListener(const P<IMouseDragListener>& l) {
    addTo(mouseDragListeners, l.get(), true, core.get(), &ICoreWindow::addMouseDragListener);
}
bool CWindow::removeMouseDragListener(IMouseDragListener* l) {
    if (core)
        core->removeMouseDragListener(l);
    return mouseDragListeners.remove(l);
}
void CWindow::addFileDropListener(IFileDropListener* l) {
    addTo(fileDropListeners, l, false, core.get(), &ICoreWindow::addFileDropListener);
}
void CWindow::addFileDropListener(const P<IFileDropListener>& l) {
    addTo(fileDropListeners, l.get(), true, core.get(), &ICoreWindow::addFileDropListener);
}
bool CWindow::removeFileDropListener(IFileDropListener* l) {
    if (core)
        core->removeFileDropListener(l);
    return fileDropListeners.remove(l);
}
void CWindow::addMouseButtonListener(IMouseButtonListener* l) {
    addTo(mouseButtonListeners, l, false, core.get(), &ICoreWindow::addMouseButtonListener);
}
void CWindow::addMouseButtonListener(const P<IMouseButtonListener>& l) {
    addTo(mouseButtonListeners, l.get(), true, core.get(), &ICoreWindow::addMouseButtonListener);
}
bool CWindow::removeMouseButtonListener(IMouseButtonListener* l) {
    if (core)
        core->removeMouseButtonListener(l);
    return mouseButtonListeners.remove(l);
}
void CWindow::addWindowRectListener(IWindowRectListener* l) {
    addTo(windowRectListeners, l, false, core.get(), &ICoreWindow::addWindowRectListener);
}
void CWindow::addWindowRectListener(const P<IWindowRectListener>& l) {
    addTo(windowRectListeners, l.get(), true, core.get(), &ICoreWindow::addWindowRectListener);
}
bool CWindow::removeWindowRectListener(IWindowRectListener* l) {
    if (core)
        core->removeWindowRectListener(l);
    return windowRectListeners.remove(l);
}
void CWindow::addWindowFocusListener(IWindowFocusListener* l) {
    addTo(windowFocusListeners, l, false, core.get(), &ICoreWindow::addWindowFocusListener);
}
void CWindow::addWindowFocusListener(const P<IWindowFocusListener>& l) {
    addTo(windowFocusListeners, l.get(), true, core.get(), &ICoreWindow::addWindowFocusListener);
}
bool CWindow::removeWindowFocusListener(IWindowFocusListener* l) {
    if (core)
        core->removeWindowFocusListener(l);
    return windowFocusListeners.remove(l);
}
void CWindow::addVisibilityListener(IWindowVisibilityListener* l) {
    visibilityListeners.add(l, false);
}
void CWindow::addVisibilityListener(const P<IWindowVisibilityListener>& l) {
    visibilityListeners.add(l.get(), true);
}
bool CWindow::removeVisibilityListener(IWindowVisibilityListener* l) {
    return visibilityListeners.remove(l);
}
void CWindow::addDisplayLinkListener(IWindowDisplayLinkListener* l) {
    displayLinkListeners.add(l, false);
}
void CWindow::addDisplayLinkListener(const P<IWindowDisplayLinkListener>& l) {
    displayLinkListeners.add(l.get(), true);
}
bool CWindow::removeDisplayLinkListener(IWindowDisplayLinkListener* l) {
    return displayLinkListeners.remove(l);
}
void CWindow::addObjectDestructListener(IObjectDestructListener* l) {
    objectDestructListeners.add(l, false);
}
void CWindow::addObjectDestructListener(const P<IObjectDestructListener>& l) {
    objectDestructListeners.add(l.get(), true);
}
bool CWindow::removeObjectDestructListener(IObjectDestructListener* l) {
    return objectDestructListeners.remove(l);
}

void CWindow::computeWindowSystems(const P<IWindowSystem>& fallback) {
    windowSystem = ownWindowSystem ? ownWindowSystem : fallback;
    childWindowSystem = childWindowSystemOverride ? childWindowSystemOverride : windowSystem;
}

void CWindow::realize() {
    if (core || !parent || !parent->isRealized())
        return;
    computeWindowSystems(parent->getChildWindowSystem());
    createCoreWindow();
    if (core)
        onLinked();
}

void CWindow::unrealize() {
    if (!core)
        return;
    onUnlinked();
    releaseCoreWindow();
}

void CWindow::onLinked() {
    const std::vector<P<IWindow>> current = children;
    for (auto it = current.rbegin(); it != current.rend(); ++it)
        (*it)->realize();
    displayLinkListeners.notify([&](IWindowDisplayLinkListener& l) { l.windowLinked(this); });
}

void CWindow::onUnlinked() {
    displayLinkListeners.notify([&](IWindowDisplayLinkListener& l) { l.windowUnlinked(this); });
    const std::vector<P<IWindow>> current = children;
    for (auto it = current.rbegin(); it != current.rend(); ++it)
        (*it)->unrealize();
}

void CWindow::releaseCoreWindow() {
    if (!core)
        return;
    getText();
    core = nullptr;
}

void CWindow::onParentWindowSystemChanged() {
    if (!core || windowSystem == ownWindowSystem)
        return;
    unrealize();
    realize();
}

void CWindow::addChild(IWindow* child, ILayoutGroup* group) {
    if (!child)
        return;
    // A child that moves leaves its old parent first: inserted into the new group before that, it would take
    // itself out of the new group and stay among the old parent's layout items.
    if (const P<IWindow> old = child->getParent(); old && old.get() != static_cast<IWindow*>(this))
        child->detachFromParent();
    if (!group)
        group = this;
    children.emplace_back(child);
    zOrder.emplace_back(child);
    group->insertItem(P<ILayoutItem>(child), nullptr);
    child->setParent(this);
}

bool CWindow::removeChild(IWindow* child) {
    const auto at = std::find_if(children.begin(), children.end(), [&](const P<IWindow>& p) { return p.get() == child; });
    if (at == children.end())
        return false;
    const P<IWindow> keep(child);
    const P<ILayoutGroup> group = child->getParentGroup();
    child->clearParent(this);
    if (group)
        group->removeItem(child);
    eraseFrom(children, child);
    eraseFrom(zOrder, child);
    return true;
}

void CWindow::removeAllChildren() {
    while (!children.empty())
        removeChild(P<IWindow>(children.front()).get());
}

P<IWindow> CWindow::findChildImpl(const String& wanted, bool recursive) {
    const std::u16string key = toU16(wanted);
    const std::vector<P<IWindow>> current = children;
    for (const P<IWindow>& child : current) {
        if (toU16(child->getName()) == key)
            return child;
    }
    if (!recursive)
        return nullptr;
    for (const P<IWindow>& child : current) {
        if (P<IWindow> found = child->findChildImpl(wanted, true))
            return found;
    }
    return nullptr;
}

void CWindow::detachFromParent() {
    const P<IWindow> keep(this);
    detachFromParentGroup();
    if (IWindow* old = parent) {
        old->removeChild(this);
        parent = nullptr;
    }
}

void CWindow::setParent(IWindow* newParent) {
    if (parent && parent != newParent)
        detachFromParent();
    parent = newParent;
    realize();
}

void CWindow::clearParent(IWindow* oldParent) {
    if (parent != oldParent)
        return;
    unrealize();
    parent = nullptr;
}

void CWindow::raiseChild(IWindow* child) {
    const P<IWindow> keep(child);
    if (eraseFrom(zOrder, child))
        zOrder.push_back(keep);
}

void CWindow::repaint(const CRect* rect, bool all) {
    if (core)
        core->repaint(rect, all);
}

void CWindow::invalidate(const CRect* rect, bool all) {
    if (core)
        core->invalidate(rect, all);
}

void CWindow::update() {
    if (core)
        core->updateNow();
}

void CWindow::setFont(const P<IFont>& value) {
    if (core)
        core->setFont(value);
    font = value;
}

P<IFont> CWindow::getDefaultFont() {
    return core ? core->getDefaultFont() : nullptr;
}

CSize CWindow::measureText(const String& value, const P<IFont>& with) {
    return core ? core->measureText(value, with) : CSize();
}

void CWindow::setFocused(bool value) {
    focused = value;
    if (parent)
        parent->childFocusChanged(this);
}

void CWindow::childFocusChanged(IWindow* child) {
    (void)child;
    if (parent)
        parent->childFocusChanged(this);
}

void CWindow::setWindowSystem(const P<IWindowSystem>& system) {
    if (system == ownWindowSystem)
        return;
    unrealize();
    ownWindowSystem = system;
    realize();
}

void CWindow::setChildWindowSystem(const P<IWindowSystem>& system) {
    if (system == childWindowSystemOverride)
        return;
    childWindowSystemOverride = system;
    childWindowSystem = childWindowSystemOverride ? childWindowSystemOverride : windowSystem;
    if (!core)
        return;
    const std::vector<P<IWindow>> current = children;
    for (auto it = current.rbegin(); it != current.rend(); ++it)
        (*it)->onParentWindowSystemChanged();
}

void CWindow::setLayoutInfoModifier(int32_t kind, const P<ILayoutInfoModifier>& modifier) {
    if (kind >= 0 && kind < 3)
        layoutInfoModifiers[kind] = modifier;
}

P<ILayoutInfoModifier> CWindow::getLayoutInfoModifier(int32_t kind) {
    return kind >= 0 && kind < 3 ? layoutInfoModifiers[kind] : nullptr;
}

void CWindow::setMouseCursor(const P<IMouseCursor>& cursor) {
    if (core)
        core->setMouseCursor(cursor);
    mouseCursor = cursor;
}

void CWindow::setToolTipText(const String& value) {
    if (core)
        core->setToolTipText(value);
    toolTipText = value;
}

void CWindow::setAcceptFiles(bool accept) {
    acceptFiles = accept;
    if (core)
        core->setAcceptFiles(accept);
}

void CWindow::setDragDropListener(IDragDropListener* listener) {
    dragDropListener = PFrail<IDragDropListener>(listener, false);
    if (core)
        core->setDragDropListener(dragDropListener);
}

void CWindow::setDragDropListener(const P<IDragDropListener>& listener) {
    dragDropListener = PFrail<IDragDropListener>(listener.get(), true);
    if (core)
        core->setDragDropListener(dragDropListener);
}

void CWindow::addKeyTrigger(const P<IKeyTrigger>& trigger) {
    if (!trigger)
        return;
    keyTriggers.push_back(trigger);
    if (core)
        core->addKeyTrigger(trigger);
}

bool CWindow::removeKeyTrigger(IKeyTrigger* trigger) {
    for (auto it = keyTriggers.begin(); it != keyTriggers.end(); ++it) {
        if (it->get() == trigger) {
            const P<IKeyTrigger> keep = *it;
            keyTriggers.erase(it);
            if (core)
                core->removeKeyTrigger(trigger);
            return true;
        }
    }
    return false;
}

void CWindow::dispatchKeyEvent(IKeyEvent* event) {
    if (core)
        core->propagateKeyEvent(event);
    else if (const P<IWindow> parent = getParent())
        parent->dispatchKeyEvent(event);
}

P<IValueList> CWindow::getProperties() {
    if (!properties)
        properties = create<CValueList>(false);
    return properties;
}

void CWindow::notifyRectListeners() {
    windowRectListeners.notify([&](IWindowRectListener& l) { l.windowRectChanged(this); });
}

void CWindow::setPosition(const CPoint& position) {
    if (core)
        core->setPosition(position);
    CLayoutGroup::setPosition(position);
    notifyRectListeners();
}

void CWindow::setSize(const CSize& size) {
    if (core)
        core->setSize(size);
    CLayoutGroup::setSize(size);
    notifyRectListeners();
}

void CWindow::setRect(const CRect& rect) {
    if (core)
        core->setRect(rect);
    CLayoutGroup::setRect(rect);
    notifyRectListeners();
}

void CWindow::placeAt(const CPoint& position) {
    const CRect before = getRect();
    if (core)
        core->placeAt(position);
    CLayoutGroup::placeAt(position);
    if (getRect() != before)
        notifyRectListeners();
}

void CWindow::invalidateLayout() {
    if (core)
        core->clearSizeHintFlags();
    CLayoutGroup::invalidateLayout();
}

bool CWindow::updateLayout(bool force) {
    const bool coreChanged = core ? core->reviseSizeHint() : false;
    const bool groupChanged = CLayoutGroup::updateLayout(force);
    return coreChanged || groupChanged;
}

void CWindow::layoutChildren() {
    CLayoutGroup::layoutChildren();
}

void CWindow::setLayoutInfo(const LayoutInfo& info) {
    if (core)
        core->setSizeHint(info);
    CLayoutGroup::setLayoutInfo(info);
}

LayoutInfo CWindow::computeLayoutInfo(int32_t kind) {
    LayoutInfo info = CLayoutGroup::computeLayoutInfo(kind);
    if (core) {
        const LayoutInfo own = core->computeSize(kind);
        info.width = std::max(info.width, own.width);
        info.height = std::max(info.height, own.height);
        info.widthValid = info.widthValid && own.widthValid;
        info.heightValid = info.heightValid && own.heightValid;
    }
    if (kind >= 0 && kind < 3) {
        if (const P<ILayoutInfoModifier> modifier = layoutInfoModifiers[kind])
            modifier->adjustLayoutInfo(this, info);
    }
    return info;
}

bool CWindow::needsLayout() {
    return CLayoutGroup::needsLayout() || (core && core->constrainsSize());
}

void CWindow::constrainSize(CSize& size) {
    CLayoutGroup::constrainSize(size);
    if (core)
        core->constrainSize(size);
}

void CWindow::bringToFront() {
    if (core)
        core->toFront();
    if (parent)
        parent->raiseChild(this);
}

LayoutInfo CWindow::toContentInfo(const LayoutInfo& info) {
    const CSize size = windowToClientSize(info.size());
    return LayoutInfo(size.width, size.height, info.widthValid, info.heightValid);
}

LayoutInfo CWindow::toOuterInfo(const LayoutInfo& info) {
    const CSize size = clientToWindowSize(info.size());
    return LayoutInfo(size.width, size.height, info.widthValid, info.heightValid);
}

void CWindow::notifyDestructListeners() {
    objectDestructListeners.notify([&](IObjectDestructListener& l) { l.onObjectDestruct(*static_cast<IWindow*>(this)); });
}

void CWindow::dispose() {
    if (disposed)
        return;
    disposed = true;
    notifyDestructListeners();
    removeAllChildren();
    detachFromParent();
    CLayoutGroup::dispose();
}

}  // namespace zimra::gui
