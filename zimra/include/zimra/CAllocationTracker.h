// The allocation tracker: passes every report on to its listeners.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IAllocationTracker.h"
#include "zimra/TFrailArray.h"

namespace zimra {

// No lock of its own: listeners are registered before the threads that report start, and each report is
// heard on the reporting thread.
class CAllocationTracker : public CObject, public virtual IAllocationTracker {
public:
    CAllocationTracker() = default;
    CAllocationTracker(const CAllocationTracker&) = delete;
    CAllocationTracker& operator=(const CAllocationTracker&) = delete;

    void reportAllocation(int32_t bytes) override;
    void reportRelease(int32_t bytes) override;
    void addListener(IAllocationTrackerListener* listener) override;
    void addOwnedListener(IAllocationTrackerListener* listener) override;
    void removeListener(IAllocationTrackerListener* listener) override;

private:
    template <class Call>
    void notifyAll(Call call);

    TFrailArray<IAllocationTrackerListener> listeners;
};

}  // namespace zimra
