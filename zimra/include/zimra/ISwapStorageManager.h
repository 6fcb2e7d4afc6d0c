// The maker of the storage blocks into which swapped-out objects are written.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/ISwapStorageBlock.h"
#include "zimra/P.h"

namespace zimra {

class ISwapStorageManager : public virtual IBase {
public:
    virtual P<ISwapStorageBlock> createBlock(int32_t bytes) = 0;
};

}  // namespace zimra
