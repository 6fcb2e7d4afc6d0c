// The memory object swapper: writes objects that were registered long enough ago to swap storage.
#include "zimra/CDynamicMemoryObjectSwapper.h"

#include <chrono>
#include <utility>

#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CScopedLock.h"
#include "zimra/CSingleFileSwapStorageManager.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/ServiceShortcuts.h"

namespace zimra {

template <>
P<IDynamicMemoryObjectSwapper>& createSingleton<IDynamicMemoryObjectSwapper>(P<IDynamicMemoryObjectSwapper>& out) {
    out = create<CDynamicMemoryObjectSwapper>();
    return out;
}

namespace {

uint64_t nextKey() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

const char* const kComponent = "zimra.CDynamicMemoryObjectSwapper";

}  // namespace

class CDynamicMemoryObjectSwapper::CSwapWorker : public CObject, public virtual IWorker {
public:
    explicit CSwapWorker(CDynamicMemoryObjectSwapper& owner) : owner(owner) {}
    void work() override { owner.workStep(); }
    int32_t getInterval() override { return 100; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}

private:
    CDynamicMemoryObjectSwapper& owner;
};

CDynamicMemoryObjectSwapper::CCachedObject::CCachedObject(const P<IDynamicMemoryObject>& object,
                                                         const P<ITimeManager>& clock,
                                                         const P<ISwapStorageManager>& storage)
    : object(object),
      registeredAt(static_cast<uint64_t>(clock->nowMillis())),
      key(nextKey()),
      lock(createMutex()),
      clock(clock),
      storage(storage) {}

void CDynamicMemoryObjectSwapper::CCachedObject::swapOut() {
    CScopedLock held(lock);
    if (swappedOut)
        return;
    P<CMemoryIOStream> stream = create<CMemoryIOStream>();
    object->swapOut(*stream);
    P<IMemoryBlock> bytes = stream->getMemoryBlock();
    P<ISwapStorageBlock> written = storage->createBlock(bytes->getSize());
    written->write(bytes->getData());
    // Only now, with the bytes on disk, may the object let go of its data.
    object->releaseSwappedData();
    block = written;
    swappedOut = true;
}

void CDynamicMemoryObjectSwapper::CCachedObject::swapIn() {
    CScopedLock held(lock);
    if (!swappedOut || !block)
        return;
    P<IMemoryBlock> bytes = create<CMemoryBlock>(static_cast<int32_t>(block->getSize()));
    block->read(bytes->getData());
    P<CMemoryIOStream> stream = create<CMemoryIOStream>(bytes);
    object->swapIn(*stream);
    block.reset();
}

CDynamicMemoryObjectSwapper::CDynamicMemoryObjectSwapper(P<ISwapStorageManager> storage, P<ITimeManager> clock)
    : objectsLock(createMutex()),
      workLock(createMutex()),
      queueLock(createMutex()),
      storage(storage ? std::move(storage) : P<ISwapStorageManager>(create<CSingleFileSwapStorageManager>())),
      clock(clock ? std::move(clock) : get<ITimeManager>()),
      workers(create<CWorkerManager>()) {
    worker = create<CSwapWorker>(*this);
    workers->addWorker(worker.get());
}

CDynamicMemoryObjectSwapper::~CDynamicMemoryObjectSwapper() {
    stop();
    workers->removeWorker(worker.get());
    queue.clear();
    objects.clear();
}

uint64_t CDynamicMemoryObjectSwapper::addObject(const P<IDynamicMemoryObject>& object, bool swapNow) {
    CScopedLock objectsHeld(objectsLock);
    if (!thread.joinable() && !workerDisabled && !stopping)
        thread = std::thread([this] { threadLoop(); });
    P<CCachedObject> entry = create<CCachedObject>(object, clock, storage);
    objects.push_back(entry);
    if (swapNow) {
        CScopedLock queueHeld(queueLock);
        queue.push_back(entry);
    }
    return entry->key;
}

P<CDynamicMemoryObjectSwapper::CCachedObject> CDynamicMemoryObjectSwapper::findEntry(uint64_t key, size_t* index) {
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->key == key) {
            *index = i;
            return objects[i];
        }
    }
    return nullptr;
}

P<IDynamicMemoryObject> CDynamicMemoryObjectSwapper::retrieveObject(uint64_t key) {
    CScopedLock workHeld(workLock);
    CScopedLock objectsHeld(objectsLock);
    size_t index = 0;
    P<CCachedObject> entry = findEntry(key, &index);
    if (!entry)
        throw CError(String("CDynamicMemoryObjectSwapper::retrieveObject could not find object for key"), String(u""));
    {
        CScopedLock queueHeld(queueLock);
        // A failed read throws before the entry is dropped: it stays registered with its swap file.
        entry->swapIn();
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if (*it == entry) {
                queue.erase(it);
                break;
            }
        }
    }
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
    return entry->object;
}

void CDynamicMemoryObjectSwapper::removeObject(uint64_t key) {
    CScopedLock workHeld(workLock);
    CScopedLock objectsHeld(objectsLock);
    size_t index = 0;
    P<CCachedObject> entry = findEntry(key, &index);
    if (!entry)
        return;
    CScopedLock queueHeld(queueLock);
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (*it == entry) {
            queue.erase(it);
            break;
        }
    }
    objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(index));
}

bool CDynamicMemoryObjectSwapper::isSwappedOut(uint64_t key) {
    CScopedLock objectsHeld(objectsLock);
    size_t index = 0;
    P<CCachedObject> entry = findEntry(key, &index);
    return entry && entry->swappedOut;
}

void CDynamicMemoryObjectSwapper::stop() {
    {
        std::lock_guard<std::mutex> held(signalMutex);
        stopRequested = true;
        stopping = true;
    }
    signalChanged.notify_all();
    if (thread.joinable() && thread.get_id() != std::this_thread::get_id())
        thread.join();
    workerDisabled = true;
}

void CDynamicMemoryObjectSwapper::threadLoop() {
    std::unique_lock<std::mutex> held(signalMutex);
    while (!stopRequested) {
        held.unlock();
        workers->work();
        held.lock();
        signalChanged.wait_for(held, std::chrono::milliseconds(worker->getInterval()),
                               [this] { return stopRequested; });
    }
}

void CDynamicMemoryObjectSwapper::retryLater(CCachedObject& entry) {
    // The object still has its data. Trying again one delay later spares a full disk a write on every turn.
    CScopedLock objectsHeld(objectsLock);
    entry.registeredAt = static_cast<uint64_t>(clock->nowMillis());
}

void CDynamicMemoryObjectSwapper::workStep() {
    if (stopping)
        return;
    bool queueEmpty;
    {
        CScopedLock queueHeld(queueLock);
        queueEmpty = queue.empty();
    }
    if (queueEmpty) {
        CScopedLock objectsHeld(objectsLock);
        for (const P<CCachedObject>& entry : objects) {
            if (entry->swappedOut)
                continue;
            const uint64_t now = static_cast<uint64_t>(clock->nowMillis());
            // The low 32 bits as a signed difference, so that the clock's wrap does not stall the entries.
            const auto age = static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(entry->registeredAt));
            if (age > delay) {
                CScopedLock queueHeld(queueLock);
                queue.push_back(entry);
            }
        }
    }
    while (!stopping) {
        CScopedLock workHeld(workLock);
        P<CCachedObject> entry;
        {
            CScopedLock queueHeld(queueLock);
            if (queue.empty())
                break;
            entry = queue.back();
            queue.pop_back();
        }
        try {
            entry->swapOut();
        } catch (const CException& error) {
            retryLater(*entry);
            logError(String(kComponent), error);
        } catch (const std::exception& error) {
            retryLater(*entry);
            logError(String(kComponent), String(error.what()));
        }
    }
}

}  // namespace zimra
