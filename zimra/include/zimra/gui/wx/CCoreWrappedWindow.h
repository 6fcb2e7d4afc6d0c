// The core window over a wx window someone else made: it drives position, size, visibility, text and focus,
// but binds nothing, marks nothing and never destroys the window.
#pragma once

#include "zimra/gui/wx/CCoreWindow.h"

namespace zimra::gui::wx {

class CCoreWrappedWindow : public CCoreWindow {
public:
    CCoreWrappedWindow(IWindow* owner, wxWindow* handle) : CCoreWindow(owner, handle, false, nullptr, false) {}
    // Brings the window to the foreground and activates it.
    void toFront() override;
};

}  // namespace zimra::gui::wx
