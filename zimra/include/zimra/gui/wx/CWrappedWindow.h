// A wx window made elsewhere (a foreign control's, a dialog's) seen as a framework window: it can own frames
// and hold framework children. It is realized from construction, without a parent, and takes over the wx
// window's position, size, visibility and enabled state then; later changes made elsewhere are not followed.
#pragma once

#include "zimra/gui/CWindow.h"

namespace zimra::gui::wx {

class CWrappedWindow : public CWindow {
public:
    // The wx window must outlive the wrapper's use of it; the wrapper never destroys it.
    CWrappedWindow(wxWindow* window, const IValueList* values, const P<IWindowSystem>& windowSystem);
    ~CWrappedWindow() override;

    wxWindow* getWrappedWindow() const { return window; }

protected:
    void createCoreWindow() override;

private:
    wxWindow* window;
};

}  // namespace zimra::gui::wx
