// A read-write stream whose position can be set.
#pragma once

#include <cstdint>

#include "zimra/IResetableIOStream.h"

namespace zimra {

class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seek(int64_t position) = 0;
    // seek(size + offset): 0 goes to the end, negative offsets back from it.
    virtual void seekFromEnd(int64_t offset) = 0;
    // seek(position + offset).
    virtual void seekRelative(int64_t offset) = 0;
};

}  // namespace zimra
