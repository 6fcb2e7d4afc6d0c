// A font of the framework as draw contexts and windows pass it around; the window system makes them.
#pragma once

#include "zimra/IBase.h"

namespace zimra::gui {

class IFont : public virtual IBase {};

}  // namespace zimra::gui
