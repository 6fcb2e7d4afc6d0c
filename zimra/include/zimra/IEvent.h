// An input event as framework listeners receive it: immutable, and holding its source.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra {

class IEvent : public virtual IBase {
public:
    // The framework window the event is delivered for.
    virtual P<IBase> getSource() = 0;
};

}  // namespace zimra
