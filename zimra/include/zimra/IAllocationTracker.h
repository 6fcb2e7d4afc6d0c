// The process-wide broadcast point for the sizes of large allocations such as image pixel buffers.
#pragma once

#include <cstdint>

#include "zimra/IAllocationTrackerListener.h"
#include "zimra/IBase.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IAllocationTracker : public virtual IBase {
public:
    // Called right before the buffer is allocated, and right before it is freed, with its byte size.
    virtual void reportAllocation(int32_t bytes) = 0;
    virtual void reportRelease(int32_t bytes) = 0;
    // No reference is taken: the listener removes itself before it goes away.
    virtual void addListener(IAllocationTrackerListener* listener) = 0;
    // The tracker keeps the listener alive until it is removed.
    virtual void addOwnedListener(IAllocationTrackerListener* listener) = 0;
    // Removes the listener's first entry.
    virtual void removeListener(IAllocationTrackerListener* listener) = 0;
};

// get<IAllocationTracker>(): a CAllocationTracker.
template <>
P<IAllocationTracker>& createSingleton<IAllocationTracker>(P<IAllocationTracker>& out);

}  // namespace zimra
