// A frame window that runs modally: showModal shows it, nests the event loop with the owner disabled, and
// returns the result given to endModal (or the modal result when the user closes the window).
#pragma once

#include "zimra/gui/CFrameWindow.h"
#include "zimra/gui/ICoreModalFrameWindow.h"
#include "zimra/gui/IModalFrameWindow.h"

namespace zimra::gui {

class CModalFrameWindow : public CFrameWindow, public virtual IModalFrameWindow {
public:
    CModalFrameWindow(int32_t popup, const String& text, bool unused, IAction* destroyAction, const IValueList* values,
                      const P<IWindowSystem>& windowSystem);
    ~CModalFrameWindow() override;

    void setModalResult(int32_t result) override;
    int32_t getModalResult() override { return modalResult; }
    int32_t showModal() override;
    void endModal(int32_t result) override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreModalFrameWindow> coreModalFrame;
    int32_t modalResult = 0;
};

}  // namespace zimra::gui
