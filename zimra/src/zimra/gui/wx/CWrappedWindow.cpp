// A wx window made elsewhere seen as a framework window.
#include "zimra/gui/wx/CWrappedWindow.h"

#include <wx/window.h>

#include "zimra/Create.h"
#include "zimra/gui/wx/CCoreWrappedWindow.h"

namespace zimra::gui::wx {

CWrappedWindow::CWrappedWindow(wxWindow* window, const IValueList* values, const P<IWindowSystem>& system)
    : CWindow(values, system), window(window) {
    auto core = create<CCoreWrappedWindow>(this, window);
    setCoreWindow(P<ICoreWindow>(core.get()));
    setPosition(core->getPosition());
    setSize(core->getSize());
    setVisible(window && window->IsShown());
    setEnabled(window && window->IsThisEnabled());
}

CWrappedWindow::~CWrappedWindow() {
    // Released before the window's teardown, which then finds it unrealized.
    setCoreWindow(nullptr);
}

void CWrappedWindow::createCoreWindow() {
    setCoreWindow(P<ICoreWindow>(create<CCoreWrappedWindow>(this, window).get()));
}

}  // namespace zimra::gui::wx
