// The intrusive reference count behind every framework object.
#pragma once

#include <cstdint>

#include "zimra/AtomicCounters.h"

namespace zimra {

class CObjectArena;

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

    // Takes n references at once, or gives back n that the caller holds: for an object handed out many
    // times by one owner, which then writes its count once instead of once per reference.
    void addRefs(int32_t n) const { atomicAdd(count, n); }
    void releaseRefs(int32_t n) const {
        if (n <= 0 || atomicAdd(count, -n) != n)
            return;
        count = kDestroyingCount;
        const_cast<CReferencable*>(this)->destroy();
    }

    virtual void destroy() {
        if (arenaOffset != 0)
            destroyInArena();
        else
            delete this;
    }

protected:
    mutable int32_t count = 1;

private:
    friend class CObjectArena;

    // Ends an object that a CObjectArena placed: destructs it and gives its place back to the arena's block.
    void destroyInArena() noexcept;

    // Zero for an object of its own heap block; for one that a CObjectArena placed, its distance from the
    // start of the arena's block in 8-byte units. A copy is never placed.
    uint32_t arenaOffset = 0;
};

}  // namespace zimra
