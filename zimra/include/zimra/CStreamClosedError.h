// The error of an operation on a stream that has been closed.
#pragma once

#include "zimra/CStreamError.h"

namespace zimra {

class CStreamClosedError : public CStreamError {
public:
    // "The stream has been closed."
    CStreamClosedError();
};

}  // namespace zimra
