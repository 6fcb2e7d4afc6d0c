// Hides a top-level system window from the screen and the task bar, and restores it as it was.
#pragma once

#include "zimra/IBase.h"

namespace zimra::gui {

class IWindowHider : public virtual IBase {
public:
    virtual bool isHidden() = 0;
    virtual void restore() = 0;
    virtual void hide() = 0;
};

}  // namespace zimra::gui
