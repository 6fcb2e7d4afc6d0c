// A hierarchical settings store, as the value-store factories hand it out.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

// The value-store manager only passes stores on; their operations come with the store classes.
class IValueStore : public virtual IBase {};

}  // namespace zimra
