// The system top-level window behind a frame window, and the factory that makes it.
#pragma once

#include <cstdint>

#include "zimra/IAction.h"
#include "zimra/IValueList.h"
#include "zimra/gui/ICoreWindow.h"
#include "zimra/gui/IFrameWindowListener.h"
#include "zimra/gui/IMenu.h"
#include "zimra/gui/IWindowShapeMask.h"

namespace zimra::gui {

class IFrameWindow;

class ICoreFrameWindow : public virtual ICoreWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    // Maximizes or restores a shown window; a hidden one only remembers the state.
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    virtual CRect getRestoredRect() = 0;
    virtual void setDestroyAction(const P<IAction>& action) = 0;
    virtual void addFrameWindowListener(const PFrail<IFrameWindowListener>& listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    // Centres the window in the work area of the primary screen.
    virtual void centerOnScreen() = 0;
    // The menu's commands reach its items through this window.
    virtual void setMenu(const P<IWindowMenu>& menu) = 0;
    virtual void setShapeMask(const P<IWindowShapeMask>& mask) = 0;
};

class ICoreFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreFrameWindow> create(IFrameWindow* frame, IValueList* properties, bool noProperties) = 0;
    // Over an existing top-level system window, which outlives the core frame window.
    virtual P<ICoreFrameWindow> createForHandle(IFrameWindow* frame, wxWindow* window) = 0;
};

}  // namespace zimra::gui
