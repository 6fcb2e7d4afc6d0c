// Hides one top-level wx window from the screen and the task bar and brings it back as it was (maximized or
// not, its previous style). Its operations may be called from any thread that may touch the window.
#pragma once

#include <type_traits>

#include <wx/window.h>
#include <wx/weakref.h>

#include "zimra/CObject.h"
#include "zimra/P.h"
#include "zimra/IMutex.h"
#include "zimra/gui/IWindowHider.h"

namespace zimra::gui::wx {

class CWindowHider : public CObject, public virtual IWindowHider {
public:
    explicit CWindowHider(wxWindow* window);

    bool isHidden() override;
    // CError "could not get window placement" when the window is gone; it then stays not hidden.
    void restore() override;
    void hide() override;

private:
    wxWeakRef<wxWindow> window;
    long savedStyle = 0;
    bool wasMaximized = false;
    bool hidden = false;
    P<IMutex> lock;
};

}  // namespace zimra::gui::wx
