// A worker that runs other workers at the greatest common divisor of their periods.
#pragma once

#include "zimra/IWorker.h"

namespace zimra {

class IWorkerManager : public virtual IWorker {
public:
    // No reference is taken: the worker's owner removes it before it goes away.
    virtual void addWorker(IWorker* worker) = 0;
    // The manager keeps the worker alive until it is removed.
    virtual void addOwnedWorker(IWorker* worker) = 0;
    virtual void removeWorker(IWorker* worker) = 0;
    // A worker's period changed.
    virtual void updateInterval(IWorker* worker) = 0;
};

}  // namespace zimra
