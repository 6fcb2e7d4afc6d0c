// A listener told that an object is being destroyed.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

class IObjectDestructListener : public virtual IBase {
public:
    virtual void onObjectDestruct(IBase& object) = 0;
};

}  // namespace zimra
