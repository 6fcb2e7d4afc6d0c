// The core window of a modal frame: its run disables the owner and nests the wx event loop until endModal.
#pragma once

#include "zimra/gui/ICoreModalFrameWindow.h"
#include "zimra/gui/IModalFrameWindow.h"
#include "zimra/gui/wx/CCoreFrameWindow.h"

class wxGUIEventLoop;

namespace zimra::gui::wx {

class CCoreModalFrameWindow : public CCoreFrameWindow, public virtual ICoreModalFrameWindow {
public:
    CCoreModalFrameWindow(IModalFrameWindow* frame, wxWindow* handle, IWindowSystem* windowSystem);
    ~CCoreModalFrameWindow() override;

    void setCloseResult(int32_t result) override { closeResult = result; }
    int32_t runModal() override;
    void endModal(int32_t result) override;
    void setVisible(bool visible) override;

protected:
    bool queryClose() override;

private:
    void reenableOwner();

    IModalFrameWindow* peer;
    P<IWindow> owner;
    int32_t loopDepth = 0;
    bool ended = false;
    bool ownerToReenable = false;
    int32_t result = 0;
    int32_t closeResult = 0;
    wxGUIEventLoop* activeLoop = nullptr;
};

class CCoreModalFrameWindowFactory : public CObject, public virtual ICoreModalFrameWindowFactory {
public:
    explicit CCoreModalFrameWindowFactory(IWindowSystem* windowSystem) : windowSystem(windowSystem) {}
    P<ICoreModalFrameWindow> create(IModalFrameWindow* frame, IValueList* properties, bool noProperties) override;

private:
    IWindowSystem* windowSystem;
};

}  // namespace zimra::gui::wx
