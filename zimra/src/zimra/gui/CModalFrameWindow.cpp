// A frame window that runs modally.
#include "zimra/gui/CModalFrameWindow.h"

#include "zimra/Cast.h"

namespace zimra::gui {

CModalFrameWindow::CModalFrameWindow(int32_t popup, const String& text, bool unused, IAction* destroyAction,
                                     const IValueList* values, const P<IWindowSystem>& system)
    : CFrameWindow(DeferInit{}, values, system) {
    initFrame(popup, text, unused, destroyAction);
}

CModalFrameWindow::~CModalFrameWindow() {
    coreModalFrame = nullptr;
}

void CModalFrameWindow::createCoreWindow() {
    const P<IBase> found =
        getInheritedWindowSystem()->getCoreWindowFactory(String(IWindowSystem::kCoreModalFrameWindowFactory));
    auto* factory = checkedCast<ICoreModalFrameWindowFactory>(found.get());
    const P<IValueList> properties = getProperties();
    coreModalFrame = factory->create(this, properties.get(), false);
    setCoreFrame(P<ICoreFrameWindow>(coreModalFrame.get()));
}

void CModalFrameWindow::releaseCoreWindow() {
    if (!isRealized())
        return;
    // A modal frame keeps the geometry it last stored, not the one its system window ended with.
    CWindow::releaseCoreWindow();
    setCoreFrame(nullptr);
    coreModalFrame = nullptr;
}

void CModalFrameWindow::setModalResult(int32_t result) {
    if (coreModalFrame)
        coreModalFrame->setCloseResult(result);
    modalResult = result;
}

int32_t CModalFrameWindow::showModal() {
    const P<IModalFrameWindow> keep(this);
    const bool wasVisible = isVisible();
    setVisible(true);
    int32_t result = 0;
    if (const P<ICoreModalFrameWindow> core = coreModalFrame)
        result = core->runModal();
    if (!wasVisible)
        setVisible(false);
    return result;
}

void CModalFrameWindow::endModal(int32_t result) {
    if (coreModalFrame)
        coreModalFrame->endModal(result);
}

}  // namespace zimra::gui
