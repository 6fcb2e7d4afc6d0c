// The top-level framework window.
#include "zimra/gui/CFrameWindow.h"

#include <algorithm>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"

namespace zimra::gui {

CFrameWindow::CFrameWindow(int32_t popupFlag, const String& text, bool unused, IAction* action,
                           const IValueList* values, const P<IWindowSystem>& system)
    : CWindow(values, system) {
    initFrame(popupFlag, text, unused, action);
}

CFrameWindow::CFrameWindow(DeferInit, const IValueList* values, const P<IWindowSystem>& system)
    : CWindow(values, system) {}

CFrameWindow::~CFrameWindow() {
    dispose();
    owner = nullptr;
    coreFrame = nullptr;
    if (menu)
        menu->setWindow(nullptr);
    menu = nullptr;
    shapeMask = nullptr;
    frameListeners.clear();
    destroyAction = nullptr;
}

void CFrameWindow::initFrame(int32_t popupFlag, const String& text, bool, IAction* action) {
    popup = popupFlag;
    opacity = 1.0;
    nativeWindow = nullptr;
    storeVisible(false);
    resizable = true;
    alwaysOnTop = false;
    maximized = false;
    setText(text);
    if (action)
        setDestroyAction(P<IAction>(action));
    realize();
}

void CFrameWindow::realize() {
    if (isRealized())
        return;
    computeWindowSystems(CGlobalObjFactory::get<IWindowSystem>());
    createCoreWindow();
    if (isRealized())
        onLinked();
}

void CFrameWindow::setCoreFrame(const P<ICoreFrameWindow>& core) {
    coreFrame = core;
    setCoreWindow(P<ICoreWindow>(core.get()));
}

void CFrameWindow::createCoreWindow() {
    const P<IBase> found = getInheritedWindowSystem()->getCoreWindowFactory(String(IWindowSystem::kCoreFrameWindowFactory));
    auto* factory = checkedCast<ICoreFrameWindowFactory>(found.get());
    if (nativeWindow) {
        setCoreFrame(factory->createForHandle(this, nativeWindow));
    } else {
        const P<IValueList> properties = getProperties();
        setCoreFrame(factory->create(this, properties.get(), false));
    }
}

void CFrameWindow::refreshFromCore() {
    if (!coreFrame)
        return;
    storeRect(coreFrame->getRect());
    restoredRect = coreFrame->getRestoredRect();
    maximized = coreFrame->isMaximized();
}

void CFrameWindow::releaseCoreWindow() {
    if (!isRealized())
        return;
    // The geometry the user gave the system window outlives it.
    refreshFromCore();
    CWindow::releaseCoreWindow();
    coreFrame = nullptr;
}

void CFrameWindow::setResizable(bool value) {
    if (coreFrame)
        coreFrame->setResizable(value);
    resizable = value;
}

void CFrameWindow::setOpacity(double value) {
    if (value == opacity)
        return;
    if (coreFrame)
        coreFrame->setOpacity(value);
    opacity = value;
}

void CFrameWindow::setMenu(const P<IWindowMenu>& value) {
    if (value == menu)
        return;
    if (menu)
        menu->setWindow(nullptr);
    menu = value;
    if (menu)
        menu->setWindow(this);
    if (coreFrame)
        coreFrame->setMenu(menu);
}

void CFrameWindow::setShapeMask(const P<IWindowShapeMask>& mask) {
    shapeMask = mask;
    if (coreFrame)
        coreFrame->setShapeMask(mask);
}

void CFrameWindow::setAlwaysOnTop(bool value) {
    if (coreFrame)
        coreFrame->setAlwaysOnTop(value);
    alwaysOnTop = value;
}

bool CFrameWindow::isMaximized() {
    refreshFromCore();
    return maximized;
}

CRect CFrameWindow::getRestoredRect() {
    return coreFrame ? coreFrame->getRestoredRect() : restoredRect;
}

void CFrameWindow::setMaximized(bool value) {
    refreshFromCore();
    if (value == maximized)
        return;
    maximized = value;
    if (coreFrame) {
        coreFrame->setMaximized(value);
        return;
    }
    if (value)
        restoredRect = CLayoutGroup::getRect();
    else
        setRect(restoredRect);
    notifyRectListeners();
}

void CFrameWindow::setOwner(const P<IWindow>& value) {
    unrealize();
    owner = value;
    realize();
}

void CFrameWindow::setNativeWindow(wxWindow* window) {
    unrealize();
    nativeWindow = window;
    realize();
}

void CFrameWindow::setDestroyAction(const P<IAction>& action) {
    destroyAction = action;
    if (coreFrame)
        coreFrame->setDestroyAction(action);
}

void CFrameWindow::addFrailFrameWindowListener(IFrameWindowListener* listener) {
    if (coreFrame)
        coreFrame->addFrameWindowListener(PFrail<IFrameWindowListener>(listener, false));
    frameListeners.add(listener, false);
}

void CFrameWindow::addFrameWindowListener(const P<IFrameWindowListener>& listener) {
    if (coreFrame)
        coreFrame->addFrameWindowListener(PFrail<IFrameWindowListener>(listener.get(), true));
    frameListeners.add(listener.get(), true);
}

bool CFrameWindow::removeFrameWindowListener(IFrameWindowListener* listener) {
    if (coreFrame)
        coreFrame->removeFrameWindowListener(listener);
    return frameListeners.remove(listener);
}

void CFrameWindow::restoreFromMaximized() {
    storeRect(restoredRect);
    maximized = false;
}

void CFrameWindow::setPosition(const CPoint& position) {
    if (coreFrame || !maximized) {
        CWindow::setPosition(position);
        return;
    }
    restoreFromMaximized();
    CWindow::setPosition(position);
    notifyRectListeners();
}

void CFrameWindow::setSize(const CSize& size) {
    if (coreFrame || !maximized) {
        CWindow::setSize(size);
        return;
    }
    restoreFromMaximized();
    CWindow::setSize(size);
    notifyRectListeners();
}

void CFrameWindow::setRect(const CRect& rect) {
    if (coreFrame || !maximized) {
        CWindow::setRect(rect);
        return;
    }
    restoreFromMaximized();
    CWindow::setRect(rect);
    notifyRectListeners();
}

CPoint CFrameWindow::getPosition() {
    refreshFromCore();
    return CWindow::getPosition();
}

CSize CFrameWindow::getSize() {
    refreshFromCore();
    return CWindow::getSize();
}

CRect CFrameWindow::getRect() {
    refreshFromCore();
    return CWindow::getRect();
}

void CFrameWindow::placeAt(const CPoint& position) {
    const CRect current = CLayoutGroup::getRect();
    const bool unchanged = position == CPoint(current.x, current.y) && getLayoutInfo().size() == CSize(current.width, current.height);
    if (unchanged || !maximized || coreFrame) {
        CWindow::placeAt(position);
        return;
    }
    restoreFromMaximized();
    CWindow::placeAt(position);
    notifyRectListeners();
}

void CFrameWindow::centerOn(IWindow* reference) {
    if (!reference) {
        if (coreFrame)
            coreFrame->centerOnScreen();
        return;
    }
    const CSize own = getSize();
    CRect r = reference->getRect();
    P<IWindow> current(reference);
    while (current && !cast<IFrameWindow>(current.get())) {
        current = current->getParent();
        if (!current)
            break;
        const CPoint p = current->getPosition();
        r.x += p.x;
        r.y += p.y;
    }
    CWindow::setPosition(CPoint((r.width - own.width) / 2 + r.x, (r.height - own.height) / 2 + r.y));
}

void CFrameWindow::fitToContent(int32_t kind, const LayoutInfo* hint) {
    const CSize size = getSize();
    LayoutInfo info(size.width, size.height, false, false);
    invalidateLayout();
    if (hint) {
        if (hint->width != 0) {
            info.width = hint->width;
            info.widthValid = hint->widthValid;
        }
        if (hint->height != 0) {
            info.height = hint->height;
            info.heightValid = hint->heightValid;
        }
    }
    setLayoutInfo(info);
    updateLayout(true);
    do {
        const LayoutInfo computed = computeLayoutInfo(kind);
        if (!info.widthValid) {
            info.width = computed.width;
            info.widthValid = computed.widthValid;
        }
        if (!info.heightValid) {
            info.height = computed.height;
            info.heightValid = computed.heightValid;
        }
        setLayoutInfo(info);
    } while (updateLayout(false));
    placeAt(getPosition());
}

void CFrameWindow::fitToAspectRatio(int32_t kind, double ratio) {
    LayoutInfo info(0, 0, false, false);
    int32_t minimumWidth = 0;
    int32_t minimumHeight = 0;
    bool done = false;
    invalidateLayout();
    setLayoutInfo(info);
    for (int pass = 0; pass < 9 && !done; ++pass) {
        updateLayout(true);
        do {
            const LayoutInfo computed = computeLayoutInfo(kind);
            info.width = std::max(computed.width, minimumWidth);
            info.height = std::max(computed.height, minimumHeight);
            setLayoutInfo(info);
        } while (updateLayout(true));
        const double current = info.height == 0 ? 100000.0 : static_cast<double>(info.width) / info.height;
        const double q = current / ratio;
        if (q >= 0.95 && q <= 1.05) {
            done = true;
            continue;
        }
        const double m = (current + ratio) * 0.5;
        double w = 0;
        double h = 0;
        if (m > current) {
            w = m * info.height;
            minimumWidth = static_cast<int32_t>(w + 0.5);
            minimumHeight = 0;
            h = w / ratio;
        } else {
            h = info.width / m;
            minimumHeight = static_cast<int32_t>(h + 0.5);
            minimumWidth = 0;
            w = h * ratio;
        }
        info.width = static_cast<int32_t>(w + 0.5);
        info.height = static_cast<int32_t>(h + 0.5);
        setLayoutInfo(info);
    }
    info.widthValid = true;
    info.heightValid = true;
    setLayoutInfo(info);
    updateLayout(false);
    placeAt(getPosition());
}

}  // namespace zimra::gui
