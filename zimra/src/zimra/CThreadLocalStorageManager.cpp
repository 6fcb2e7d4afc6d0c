// Thread records, cell growth and index numbering of the thread-local storage manager.
#include "zimra/CThreadLocalStorageManager.h"

#include <algorithm>
#include <utility>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

CThreadLocalStorageManager::CThreadLocalStorageManager()
    : slot(get<ISimpleThreadLocalStorageFactory>()->create()),
      lock(createMutex()),
      threads(get<IThreadManager>()) {}

CThreadLocalStorageManager::~CThreadLocalStorageManager() {
    // Detach the list first: an object released here may still call into the manager.
    Record* record = std::exchange(records, nullptr);
    while (record) {
        delete std::exchange(record, record->next);
    }
    freeMarks.clear();
    threads.reset();
    lock.reset();
    slot.reset();
}

int32_t CThreadLocalStorageManager::allocateIndex() {
    CScopedLock locked(lock);
    return indexCount++;
}

void CThreadLocalStorageManager::freeIndex(int32_t index) {
    // Released after the lock is left: their destructors may use thread-local storage themselves.
    std::vector<P<IBase>> released;
    {
        CScopedLock locked(lock);
        for (Record* record = records; record; record = record->next) {
            if (record->cellCount > index) {
                Cell& cell = record->cells[index];
                cell.value = 0;
                if (cell.object)
                    released.push_back(std::move(cell.object));
            }
        }
        if (index == indexCount - 1) {
            indexCount = index;
            while (indexCount > 0 && static_cast<size_t>(indexCount - 1) < freeMarks.size() &&
                   freeMarks[indexCount - 1]) {
                freeMarks[indexCount - 1] = 0;
                --indexCount;
            }
        } else {
            if (freeMarks.size() <= static_cast<size_t>(index))
                freeMarks.resize(static_cast<size_t>(std::max(indexCount, index + 1)), 0);
            freeMarks[index] = 1;
        }
    }
}

CThreadLocalStorageManager::Record* CThreadLocalStorageManager::currentRecord() const {
    return static_cast<Record*>(slot->getValue());
}

int32_t CThreadLocalStorageManager::getValue(int32_t index) const {
    const Record* record = currentRecord();
    if (!record || index >= record->cellCount)
        return 0;
    return record->cells[index].value;
}

IBase* CThreadLocalStorageManager::getObject(int32_t index) const {
    const Record* record = currentRecord();
    if (!record || index >= record->cellCount)
        return nullptr;
    return record->cells[index].object.get();
}

CThreadLocalStorageManager::Record* CThreadLocalStorageManager::unlink(uint64_t threadId) {
    for (Record** link = &records; *link; link = &(*link)->next) {
        if ((*link)->threadId == threadId) {
            Record* found = *link;
            *link = found->next;
            return found;
        }
    }
    return nullptr;
}

CThreadLocalStorageManager::Record* CThreadLocalStorageManager::recordWithRoomFor(int32_t index) {
    Record* record = currentRecord();
    if (!record) {
        auto fresh = std::make_unique<Record>();
        fresh->threadId = threads->getCurrentThreadId();
        // Left by an earlier thread with the same id that ended without saying so.
        std::unique_ptr<Record> stale;
        {
            CScopedLock locked(lock);
            stale.reset(unlink(fresh->threadId));
            fresh->next = records;
            records = fresh.get();
            slot->setValue(fresh.get());
            record = fresh.release();
        }
    }
    if (index >= record->cellCount) {
        CScopedLock locked(lock);
        const int32_t cellCount = std::max(indexCount, index + 1);
        auto cells = std::make_unique<Cell[]>(static_cast<size_t>(cellCount));
        std::move(record->cells.get(), record->cells.get() + record->cellCount, cells.get());
        record->cells = std::move(cells);
        record->cellCount = cellCount;
    }
    return record;
}

void CThreadLocalStorageManager::setValue(int32_t index, int32_t value) {
    recordWithRoomFor(index)->cells[index].value = value;
}

void CThreadLocalStorageManager::setObject(int32_t index, IBase* object) {
    recordWithRoomFor(index)->cells[index].object = P<IBase>(object);
}

void CThreadLocalStorageManager::threadEnded(uint64_t threadId) {
    if (threadId == kCallingThread)
        threadId = threads->getCurrentThreadId();
    std::unique_ptr<Record> ended;
    {
        CScopedLock locked(lock);
        ended.reset(unlink(threadId));
    }
    // The calling thread's slot must not keep pointing at its freed record.
    if (ended && ended.get() == currentRecord())
        slot->setValue(nullptr);
}

}  // namespace zimra
