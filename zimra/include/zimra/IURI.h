// The framework's URI interface: so far only the operations that streams and errors use.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"

namespace zimra {

// The full text is the IBase toString.
class IURI : public virtual IBase {
public:
    // A new, independent URI equal to this one.
    virtual P<IURI> clone() const = 0;
};

}  // namespace zimra
