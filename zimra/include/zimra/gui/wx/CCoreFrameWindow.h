// The core window of a frame: a wx top-level frame it makes (or takes over), the frame settings applied to
// it, and the close request put to the frame listeners.
#pragma once

#include "zimra/gui/ICoreFrameWindow.h"
#include "zimra/gui/IFrameWindow.h"
#include "zimra/gui/wx/CCoreWindow.h"

class wxCommandEvent;

namespace zimra::gui::wx {

class CCoreFrameWindow : public CCoreWindow, public virtual ICoreFrameWindow {
public:
    // A new hidden wx frame for the framework frame, owned by the frame owner's wx window when there is one.
    static wxWindow* createFrameHandle(IFrameWindow* frame);

    // The frame's listeners, destroy action and settings are copied in. A window that is not owned is only
    // taken over: it outlives the core window, unhooked.
    CCoreFrameWindow(IFrameWindow* frame, wxWindow* handle, bool ownsHandle, IWindowSystem* windowSystem);
    ~CCoreFrameWindow() override;

    void setResizable(bool resizable) override;
    void setOpacity(double opacity) override;
    void setAlwaysOnTop(bool onTop) override;
    void setMaximized(bool maximized) override;
    bool isMaximized() override;
    CRect getRestoredRect() override;
    void setDestroyAction(const P<IAction>& action) override { destroyAction = action; }
    void addFrameWindowListener(const PFrail<IFrameWindowListener>& listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    void centerOnScreen() override;
    void setVisible(bool visible) override;
    // Only a wx frame shows a menu bar.
    void setMenu(const P<IWindowMenu>& menu) override;
    void setShapeMask(const P<IWindowShapeMask>& mask) override;

protected:
    IFrameWindow* getFrame() const { return frame; }
    // False refuses the close: the listeners are asked, the newest first, then told.
    virtual bool queryClose();
    void handleClose(wxCloseEvent& event) override;
    void handleDestroyed() override;
    void handleGeometryChanged() override;
    TListenerList<IFrameWindowListener>& getFrameListeners() { return frameListeners; }

private:
    class MenuHook;
    void setStyleBit(long bit, bool on);
    // Cuts the window to the mask again, when forced or when the mask changed for the present size.
    void updateRegion(bool force);
    void detachMenuBar();
    void handleMenuCommand(wxCommandEvent& event);

    IFrameWindow* frame;
    TListenerList<IFrameWindowListener> frameListeners;
    P<IAction> destroyAction;
    CRect restoredRect;
    bool maximizeWhenShown = false;
    P<IWindowMenu> menu;
    P<IWindowShapeMask> shapeMask;
    bool shaped = false;
    std::unique_ptr<MenuHook> menuHook;
};

class CCoreFrameWindowFactory : public CObject, public virtual ICoreFrameWindowFactory {
public:
    explicit CCoreFrameWindowFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreFrameWindow> create(IFrameWindow* frame, IValueList* properties, bool noProperties) override;
    P<ICoreFrameWindow> createForHandle(IFrameWindow* frame, wxWindow* window) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
