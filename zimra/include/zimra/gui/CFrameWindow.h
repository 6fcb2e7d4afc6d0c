// The top-level framework window: no parent, realizes itself, and keeps every frame setting so that a core
// frame window made later (after a change of owner, say) starts with them.
#pragma once

#include "zimra/gui/CWindow.h"
#include "zimra/gui/ICoreFrameWindow.h"
#include "zimra/gui/IFrameWindow.h"

namespace zimra::gui {

class CFrameWindow : public CWindow, public virtual IFrameWindow {
public:
    // A non-zero popup flag makes a borderless popup. The frame starts hidden, realized.
    CFrameWindow(int32_t popup, const String& text, bool unused, IAction* destroyAction, const IValueList* values,
                 const P<IWindowSystem>& windowSystem);
    ~CFrameWindow() override;

    void setResizable(bool value) override;
    bool isResizable() override { return resizable; }
    void setOpacity(double value) override;
    double getOpacity() override { return opacity; }
    void setAlwaysOnTop(bool value) override;
    bool isAlwaysOnTop() override { return alwaysOnTop; }
    int32_t isPopup() override { return popup; }
    void setMaximized(bool value) override;
    bool isMaximized() override;
    CRect getRestoredRect() override;
    void setOwner(const P<IWindow>& value) override;
    P<IWindow> getOwner() override { return owner; }
    void setNativeWindow(wxWindow* window) override;
    wxWindow* getNativeWindowToUse() override { return nativeWindow; }
    void setDestroyAction(const P<IAction>& action) override;
    P<IAction> getDestroyAction() override { return destroyAction; }
    void addFrailFrameWindowListener(IFrameWindowListener* listener) override;
    void addFrameWindowListener(const P<IFrameWindowListener>& listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    std::vector<PFrail<IBase>> getFrameWindowListeners() override { return frameListeners.getEntries(); }
    void fitToAspectRatio(int32_t kind, double ratio) override;
    void fitToContent(int32_t kind, const LayoutInfo* hint) override;
    void centerOn(IWindow* reference) override;
    void centerOnOwner() override { centerOn(owner.get()); }
    void setMenu(const P<IWindowMenu>& value) override;
    P<IWindowMenu> getMenu() override { return menu; }
    void setShapeMask(const P<IWindowShapeMask>& mask) override;
    P<IWindowShapeMask> getShapeMask() override { return shapeMask; }

    void realize() override;
    void setPosition(const CPoint& position) override;
    CPoint getPosition() override;
    void setSize(const CSize& size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    void placeAt(const CPoint& position) override;

protected:
    struct DeferInit {};
    // For subclasses that make a core window of their own kind: they call initFrame themselves.
    CFrameWindow(DeferInit, const IValueList* values, const P<IWindowSystem>& windowSystem);
    virtual void initFrame(int32_t popup, const String& text, bool unused, IAction* destroyAction);
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    void setCoreFrame(const P<ICoreFrameWindow>& core);
    P<ICoreFrameWindow> getCoreFrame() const { return coreFrame; }
    void refreshFromCore();

private:
    // Leaving the maximized state without a core frame window: the restore rectangle comes back.
    void restoreFromMaximized();

    int32_t popup = 0;
    P<IAction> destroyAction;
    TListenerList<IFrameWindowListener> frameListeners;
    P<ICoreFrameWindow> coreFrame;
    P<IWindow> owner;
    wxWindow* nativeWindow = nullptr;
    CRect restoredRect;
    bool maximized = false;
    bool resizable = true;
    bool alwaysOnTop = false;
    double opacity = 1.0;
    P<IWindowMenu> menu;
    P<IWindowShapeMask> shapeMask;
};

}  // namespace zimra::gui
