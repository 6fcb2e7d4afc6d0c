// The memory object swapper: writes objects that were registered long enough ago to swap storage.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CWorkerManager.h"
#include "zimra/IDynamicMemoryObjectSwapper.h"
#include "zimra/IMutex.h"
#include "zimra/ISwapStorageManager.h"
#include "zimra/ITimeManager.h"
#include "zimra/IWorker.h"

namespace zimra {

// One background thread runs the swap worker every 100 ms: it queues the entries whose delay has passed
// and writes the queued ones out, newest first. An object frees its data only after its bytes are on disk;
// when writing fails, the object keeps its data, the failure is logged and the entry is tried again one
// delay later.
//
// Lock order: work lock, objects lock, queue lock, then an entry's own lock.
class CDynamicMemoryObjectSwapper : public CObject, public virtual IDynamicMemoryObjectSwapper {
public:
    class CCachedObject : public CObject {
    public:
        CCachedObject(const P<IDynamicMemoryObject>& object, const P<ITimeManager>& clock,
                      const P<ISwapStorageManager>& storage);

        // Nothing happens when the entry is swapped out already. Throws what writing throws.
        void swapOut();
        // Only when swapped out; the storage block is let go only after the object has its data again.
        void swapIn();

        P<IDynamicMemoryObject> object;
        uint64_t registeredAt;
        uint64_t key;
        bool swappedOut = false;

    private:
        P<IMutex> lock;
        P<ITimeManager> clock;
        P<ISwapStorageManager> storage;
        P<ISwapStorageBlock> block;
    };

    // Storage and clock default to a CSingleFileSwapStorageManager and the global time service.
    explicit CDynamicMemoryObjectSwapper(P<ISwapStorageManager> storage = nullptr, P<ITimeManager> clock = nullptr);
    ~CDynamicMemoryObjectSwapper() override;
    CDynamicMemoryObjectSwapper(const CDynamicMemoryObjectSwapper&) = delete;
    CDynamicMemoryObjectSwapper& operator=(const CDynamicMemoryObjectSwapper&) = delete;

    void setSwapDelay(int32_t milliseconds) override { delay = milliseconds; }
    int32_t getSwapDelay() override { return delay; }
    uint64_t addObject(const P<IDynamicMemoryObject>& object, bool swapNow) override;
    P<IDynamicMemoryObject> retrieveObject(uint64_t key) override;
    void removeObject(uint64_t key) override;
    void stop() override;
    void setWorkerDisabled(bool disabled) override { workerDisabled = disabled; }

    // The swap worker, whose one turn the background thread runs; callers that disabled the thread may run
    // turns themselves.
    P<IWorker> getWorker() { return worker; }
    // Whether the entry is registered and swapped out.
    bool isSwappedOut(uint64_t key);

private:
    class CSwapWorker;

    void workStep();
    void retryLater(CCachedObject& entry);
    void threadLoop();
    P<CCachedObject> findEntry(uint64_t key, size_t* index);

    std::atomic<int32_t> delay{60000};
    std::atomic<bool> workerDisabled{false};
    P<IMutex> objectsLock;
    std::vector<P<CCachedObject>> objects;
    P<IMutex> workLock;
    P<IMutex> queueLock;
    std::vector<P<CCachedObject>> queue;
    P<ISwapStorageManager> storage;
    P<ITimeManager> clock;
    P<IWorker> worker;
    P<CWorkerManager> workers;

    std::mutex signalMutex;
    std::condition_variable signalChanged;
    bool stopRequested = false;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

}  // namespace zimra
