// The intrusive reference count behind every framework object.
#pragma once

#include <cstdint>

#include "zimra/AtomicCounters.h"

namespace zimra {

class CReferencable {
public:
    // The value the count holds from the last release until the object is freed: far enough below zero that
    // references taken and dropped by the destructor never bring it back to zero.
    static constexpr int32_t kDestroyingCount = -1000000;

    CReferencable() noexcept = default;
    // A copy is a new object with its own single reference; the source's count is never copied.
    CReferencable(const CReferencable&) noexcept {}
    CReferencable& operator=(const CReferencable&) noexcept { return *this; }

    virtual ~CReferencable() = default;

    virtual void addRef() const { atomicIncrement(count); }

    virtual void release() const {
        if (atomicDecrement(count))
            return;
        count = kDestroyingCount;
        const_cast<CReferencable*>(this)->destroy();
    }

    virtual void destroy() { delete this; }

protected:
    mutable int32_t count = 1;
};

}  // namespace zimra
