// The marker interface of every description of how pixels are laid out in memory.
#pragma once

#include "zimra/IBase.h"

namespace zimra::gui {

class IPixelFormat : public virtual IBase {};

}  // namespace zimra::gui
