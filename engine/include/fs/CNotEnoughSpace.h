// A block allocation asked for more blocks than the region or range has free.
#pragma once

#include "fs/CException.h"

namespace fs {

class CNotEnoughSpace : public CException {
public:
    using CException::CException;
};

}  // namespace fs
