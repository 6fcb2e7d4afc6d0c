// A top-level framework window: its position is a screen position, and it keeps the frame settings its core
// frame window is made from.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IAction.h"
#include "zimra/PFrail.h"
#include "zimra/gui/IFrameWindowListener.h"
#include "zimra/gui/IMenu.h"
#include "zimra/gui/IWindow.h"
#include "zimra/gui/IWindowShapeMask.h"

namespace zimra::gui {

class IFrameWindow : public virtual IWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() = 0;
    // 0 opaque .. 1; the system may not honour it without a compositor.
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual bool isAlwaysOnTop() = 0;
    virtual int32_t isPopup() = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    virtual CRect getRestoredRect() = 0;
    // The core frame window is made anew, owned by the owner's system window.
    virtual void setOwner(const P<IWindow>& owner) = 0;
    virtual P<IWindow> getOwner() = 0;
    // An existing top-level system window the core frame window takes over instead of making one.
    virtual void setNativeWindow(wxWindow* window) = 0;
    virtual wxWindow* getNativeWindowToUse() = 0;
    // Run on the main thread's work loop when the system window is destroyed.
    virtual void setDestroyAction(const P<IAction>& action) = 0;
    virtual P<IAction> getDestroyAction() = 0;
    virtual void addFrailFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListener(const P<IFrameWindowListener>& listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual std::vector<PFrail<IBase>> getFrameWindowListeners() = 0;
    // Sizes the frame so that width / height is within 5 % of the ratio, in at most nine passes.
    virtual void fitToAspectRatio(int32_t kind, double ratio) = 0;
    // Sizes the frame to its content; a hint fixes the dimensions it gives (non-zero ones).
    virtual void fitToContent(int32_t kind, const LayoutInfo* hint) = 0;
    // Null: the work area of the primary screen.
    virtual void centerOn(IWindow* reference) = 0;
    virtual void centerOnOwner() = 0;
    // The menu bar; the menu is told this frame is its window. Null removes it.
    virtual void setMenu(const P<IWindowMenu>& menu) = 0;
    virtual P<IWindowMenu> getMenu() = 0;
    // Cuts the frame to the mask's outline; null (or a full mask) leaves it rectangular.
    virtual void setShapeMask(const P<IWindowShapeMask>& mask) = 0;
    virtual P<IWindowShapeMask> getShapeMask() = 0;
};

}  // namespace zimra::gui
