// Keeps a list of periodic workers and computes the period of their common step.
#include "zimra/CWorkerManager.h"

#include "zimra/P.h"

namespace zimra {

namespace {

// Only called with a and b at least 2, where the remainders stay defined.
int32_t gcd(int32_t a, int32_t b) {
    while (b != 0) {
        const int32_t rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

template <class T>
void removeFirst(std::vector<PFrail<T>>& entries, const T* object) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->get() == object) {
            // Out of the list before an owned object is released, in case its destructor comes back here.
            PFrail<T> removed = *it;
            entries.erase(it);
            return;
        }
    }
}

}  // namespace

CWorkerManager::~CWorkerManager() {
    for (size_t i = workers.size(); i-- > 0;) {
        if (i < workers.size() && workers[i].get())
            workers[i]->detachManager(this);
    }
    interval = 0;
}

void CWorkerManager::recomputeInterval() {
    interval = 0;
    for (size_t i = 0; i < workers.size(); ++i) {
        IWorker* worker = workers[i].get();
        if (!worker)
            continue;
        int32_t wanted = worker->getInterval();
        if (wanted == 0)
            continue;
        // A period below 2 (negative ones included) asks for every step.
        if (wanted < 2) {
            interval = 1;
            break;
        }
        if (interval != 0)
            wanted = gcd(wanted, interval);
        interval = wanted;
        if (interval < 2) {
            interval = 1;
            break;
        }
    }
    for (size_t i = managers.size(); i-- > 0;) {
        if (i < managers.size() && managers[i].get())
            managers[i]->updateInterval(this);
    }
}

void CWorkerManager::work() {
    for (size_t i = workers.size(); i-- > 0;) {
        if (i >= workers.size())
            continue;
        const P<IWorker> worker(workers[i].get());
        if (worker)
            worker->work();
    }
}

void CWorkerManager::attachManager(IWorkerManager* manager) { managers.emplace_back(manager, false); }

void CWorkerManager::detachManager(IWorkerManager* manager) { removeFirst(managers, manager); }

void CWorkerManager::addEntry(IWorker* worker, bool owns) {
    workers.emplace_back(worker, owns);
    recomputeInterval();
    worker->attachManager(this);
}

void CWorkerManager::addWorker(IWorker* worker) { addEntry(worker, false); }

void CWorkerManager::addOwnedWorker(IWorker* worker) { addEntry(worker, true); }

void CWorkerManager::removeWorker(IWorker* worker) {
    // Held until the end, so that an owned worker outlives its own removal's bookkeeping.
    const P<IWorker> keep(worker);
    worker->detachManager(this);
    removeFirst(workers, static_cast<const IWorker*>(worker));
    recomputeInterval();
}

void CWorkerManager::updateInterval(IWorker*) { recomputeInterval(); }

}  // namespace zimra
