// A counted buffer from the engine manager's allocator.
#pragma once

#include "vexa/IInterface.h"

namespace vexa {

struct IBuffer : virtual IInterface {
    virtual void* data() = 0;
    virtual std::uint64_t size() = 0;

protected:
    virtual ~IBuffer() = default;
};

}  // namespace vexa
