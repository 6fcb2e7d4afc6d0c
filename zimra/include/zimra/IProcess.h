// A started program, as the process factories hand it out.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

// The process manager only passes processes on; their operations come with the platform's process class.
class IProcess : public virtual IBase {};

}  // namespace zimra
