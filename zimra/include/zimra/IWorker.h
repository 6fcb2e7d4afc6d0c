// A unit of periodic work that a worker manager runs in its work step.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IWorkerManager;

class IWorker : public virtual IBase {
public:
    virtual void work() = 0;
    // The wanted period in milliseconds, 0 for none.
    virtual int32_t getInterval() = 0;
    // The manager the worker was added to, and the one it was removed from.
    virtual void attachManager(IWorkerManager* manager) = 0;
    virtual void detachManager(IWorkerManager* manager) = 0;
};

}  // namespace zimra
