// Random-access byte stream of the chunk-file library, with space insertion and removal.
#pragma once

#include <cstdint>

#include "zimra/chf/IInterface.h"

namespace chf {

// Every operation either does all it was asked or raises chf::CChunkFileError.
class IStream : public virtual IInterface {
public:
    virtual void addRef() = 0;
    // Destroys the object when the last reference goes.
    virtual void release() = 0;
    virtual std::uint64_t getPosition() = 0;
    virtual std::uint64_t getSize() = 0;
    virtual void seek(std::uint64_t position) = 0;
    virtual void write(const void* data, int length) = 0;
    virtual void read(void* buffer, int length) = 0;
    // Opens count bytes at the current position; what they hold is unspecified until written.
    virtual void insert(std::uint64_t count) = 0;
    // Closes count bytes at the current position, moving the rest towards the start.
    virtual void remove(std::uint64_t count) = 0;
};

}  // namespace chf
