// Hides one top-level wx window from the screen and the task bar and brings it back as it was.
#include "zimra/gui/wx/CWindowHider.h"

#include <wx/frame.h>
#include <wx/toplevel.h>

#include "zimra/CError.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra::gui::wx {

CWindowHider::CWindowHider(wxWindow* target) : window(target), lock(createMutex()) {}

bool CWindowHider::isHidden() {
    CScopedLock guard(lock);
    return hidden;
}

void CWindowHider::hide() {
    CScopedLock guard(lock);
    if (hidden)
        return;
    wxWindow* target = window.get();
    // Nothing is marked hidden before the window is known to be there: a hider that failed can try again.
    if (!target)
        throw CError(String("could not get window placement"), String(""));
    auto* top = dynamic_cast<wxTopLevelWindow*>(target);
    wasMaximized = top && top->IsMaximized();
    target->Hide();
    // Any previous style is kept as it is, an empty one (0) too.
    savedStyle = target->GetWindowStyleFlag();
    target->SetWindowStyleFlag(savedStyle | wxFRAME_NO_TASKBAR);
    hidden = true;
}

void CWindowHider::restore() {
    CScopedLock guard(lock);
    if (!hidden)
        return;
    wxWindow* target = window.get();
    if (!target)
        throw CError(String("could not restore window: it no longer exists"), String(""));
    target->SetWindowStyleFlag(savedStyle);
    target->Show();
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(target)) {
        if (wasMaximized)
            top->Maximize(true);
    }
    hidden = false;
}

}  // namespace zimra::gui::wx
