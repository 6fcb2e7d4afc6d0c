// A recycling pool of byte blocks sorted into power-of-two size buckets.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"

namespace zimra {

class IMemoryManager : public virtual IBase {
public:
    // A block of size bytes, from the pool when its bucket is pooled. Its storage is not cleared.
    virtual P<IMemoryBlock> createMemoryBlock(int32_t size) = 0;
    // Destroys every cached block; blocks handed out stay valid and come back later.
    virtual void purge() = 0;
    // The sum over the cached blocks of their bucket's lower size bound; may lag a moment behind.
    virtual uint32_t getCachedTotal() = 0;
};

}  // namespace zimra
