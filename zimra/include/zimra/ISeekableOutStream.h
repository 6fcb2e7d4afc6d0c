// An output stream whose position can be set.
#pragma once

#include <cstdint>

#include "zimra/IResetableOutStream.h"

namespace zimra {

class ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void seek(int64_t position) = 0;
    // seek(size + offset): 0 goes to the end, negative offsets back from it.
    virtual void seekFromEnd(int64_t offset) = 0;
    // seek(position + offset).
    virtual void seekRelative(int64_t offset) = 0;
};

}  // namespace zimra
