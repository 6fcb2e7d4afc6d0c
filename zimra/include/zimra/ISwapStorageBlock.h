// The stored bytes of one swapped-out object.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

// Destroying the block deletes its bytes.
class ISwapStorageBlock : public virtual IBase {
public:
    virtual uint64_t getSize() = 0;
    virtual uint64_t getAllocatedSize() = 0;
    // Reads getSize bytes; fails when the stored bytes are missing or damaged.
    virtual void read(void* buffer) = 0;
    // Stores getSize bytes and returns only once they are durably written; on failure nothing is kept.
    virtual void write(const void* data) = 0;
};

}  // namespace zimra
