// Keeps a list of periodic workers, runs them in one step and computes the period of that step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IWorkerManager.h"
#include "zimra/PFrail.h"

namespace zimra {

// The period is the greatest common divisor of the workers' non-zero periods (1 as soon as one is below
// 2), 0 when no worker wants one. A manager is a worker itself: managers nest, and a manager tells the
// managers it belongs to whenever its period may have changed. No lock: the owner guards it.
class CWorkerManager : public CObject, public virtual IWorkerManager {
public:
    CWorkerManager() = default;
    CWorkerManager(const CWorkerManager&) = delete;
    CWorkerManager& operator=(const CWorkerManager&) = delete;
    // Every remaining worker hears detachManager, the newest first.
    ~CWorkerManager() override;

    virtual void recomputeInterval();

    // Runs the workers from the newest to the oldest; a worker may remove itself or others meanwhile.
    void work() override;
    int32_t getInterval() override { return interval; }
    void attachManager(IWorkerManager* manager) override;
    void detachManager(IWorkerManager* manager) override;

    void addWorker(IWorker* worker) override;
    void addOwnedWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updateInterval(IWorker* worker) override;

protected:
    // The workers in the order they were added, for an owner that runs them outside its own lock.
    size_t getWorkerCount() const { return workers.size(); }
    IWorker* getWorkerAt(size_t index) const { return workers[index].get(); }

private:
    void addEntry(IWorker* worker, bool owns);

    std::vector<PFrail<IWorker>> workers;
    int32_t interval = 0;
    std::vector<PFrail<IWorkerManager>> managers;
};

}  // namespace zimra
