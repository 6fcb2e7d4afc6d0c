// The factories of the framework's controls, registered with a window system under their type names.
#pragma once

#include "zimra/gui/IWindowSystem.h"

namespace zimra::gui::wx {

void registerControlFactories(IWindowSystem* windowSystem);

}  // namespace zimra::gui::wx
