// A request the library cannot carry out in the chosen layout.
#pragma once

#include "fs/CException.h"

namespace fs {

class CUnsupported : public CException {
public:
    using CException::CException;
};

}  // namespace fs
