// The process-wide service that keeps large, rarely used objects on disk instead of in memory.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IDynamicMemoryObject.h"
#include "zimra/P.h"
#include "zimra/SingletonCreator.h"

namespace zimra {

class IDynamicMemoryObjectSwapper : public virtual IBase {
public:
    // How long a registered object stays in memory before it is swapped out, in milliseconds.
    virtual void setSwapDelay(int32_t milliseconds) = 0;
    virtual int32_t getSwapDelay() = 0;
    // Registers the object and returns its key; with swapNow it goes to disk at the worker's next turn.
    // The same object may be registered more than once, under different keys.
    virtual uint64_t addObject(const P<IDynamicMemoryObject>& object, bool swapNow) = 0;
    // Takes the object out of the swapper, reading its data back in when it was swapped out. An unknown key
    // raises CError; a failed read leaves the object registered and swapped out, so nothing is lost.
    virtual P<IDynamicMemoryObject> retrieveObject(uint64_t key) = 0;
    // Drops the registration without reading the data back; an unknown key is ignored.
    virtual void removeObject(uint64_t key) = 0;
    // Ends the worker for good; later registrations are kept but never swapped out.
    virtual void stop() = 0;
    // Whether a registration may start the worker when there is none.
    virtual void setWorkerDisabled(bool disabled) = 0;
};

// get<IDynamicMemoryObjectSwapper>(): a CDynamicMemoryObjectSwapper.
template <>
P<IDynamicMemoryObjectSwapper>& createSingleton<IDynamicMemoryObjectSwapper>(P<IDynamicMemoryObjectSwapper>& out);

}  // namespace zimra
