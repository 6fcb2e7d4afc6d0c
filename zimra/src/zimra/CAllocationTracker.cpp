// The allocation tracker: passes every report on to its listeners.
#include "zimra/CAllocationTracker.h"

#include "zimra/Create.h"

namespace zimra {

template <>
P<IAllocationTracker>& createSingleton<IAllocationTracker>(P<IAllocationTracker>& out) {
    out = create<CAllocationTracker>();
    return out;
}

template <class Call>
void CAllocationTracker::notifyAll(Call call) {
    // The walk reads the list's length before each step, so a listener may add or remove listeners.
    for (P<IFrailEnum> walk = listeners.createEnum(); walk->hasMoreElements();) {
        // A listener that is not owned could remove and drop itself during its call: hold it meanwhile.
        P<IAllocationTrackerListener> listener(TFrailArray<IAllocationTrackerListener>::getListener(walk->next()));
        if (listener)
            call(*listener);
    }
}

void CAllocationTracker::reportAllocation(int32_t bytes) {
    notifyAll([bytes](IAllocationTrackerListener& listener) { listener.onAllocated(bytes); });
}

void CAllocationTracker::reportRelease(int32_t bytes) {
    notifyAll([bytes](IAllocationTrackerListener& listener) { listener.onReleased(bytes); });
}

void CAllocationTracker::addListener(IAllocationTrackerListener* listener) {
    listeners.add(listener, false);
}

void CAllocationTracker::addOwnedListener(IAllocationTrackerListener* listener) {
    listeners.add(listener, true);
}

void CAllocationTracker::removeListener(IAllocationTrackerListener* listener) {
    listeners.remove(listener);
}

}  // namespace zimra
