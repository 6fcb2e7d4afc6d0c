// The core window over a wx window someone else made.
#include "zimra/gui/wx/CCoreWrappedWindow.h"

#include <wx/toplevel.h>
#include <wx/window.h>

namespace zimra::gui::wx {

void CCoreWrappedWindow::toFront() {
    wxWindow* window = getNativeWindow();
    if (!window)
        return;
    window->Raise();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
        top->RequestUserAttention(0);
}

}  // namespace zimra::gui::wx
