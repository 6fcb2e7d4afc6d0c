// A saved drawing state, opaque to everyone but the draw context that saved it.
#pragma once

#include "zimra/IBase.h"

namespace zimra::gui {

class IDrawState : public virtual IBase {};

}  // namespace zimra::gui
