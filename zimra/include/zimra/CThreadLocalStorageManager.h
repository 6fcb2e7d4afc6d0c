// Any number of thread-local variables over a single operating-system thread-local slot.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/ISimpleThreadLocalStorage.h"
#include "zimra/IThreadManager.h"
#include "zimra/P.h"

namespace zimra {

// A process-wide singleton of the global object factory. Every thread that sets a variable gets a record
// with one cell (an integer and an object reference) per index handed out; the thread finds its record
// through the one operating-system slot. Reads take no lock and touch only the calling thread's record.
// An index must be freed only when no thread uses it any more.
class CThreadLocalStorageManager : public CObject {
public:
    // Names the calling thread in threadEnded.
    static constexpr uint64_t kCallingThread = ~uint64_t{0};

    CThreadLocalStorageManager();
    ~CThreadLocalStorageManager() override;

    CThreadLocalStorageManager(const CThreadLocalStorageManager&) = delete;
    CThreadLocalStorageManager& operator=(const CThreadLocalStorageManager&) = delete;

    // Consecutive numbers from 0; a freed number below the highest in use comes back only once every
    // number above it has been freed too.
    int32_t allocateIndex();
    // Clears the index in every thread's record (releasing its objects) and gives the number back.
    void freeIndex(int32_t index);

    // 0 or null when the calling thread has no record or the index lies beyond it. getObject adds no
    // reference.
    int32_t getValue(int32_t index) const;
    IBase* getObject(int32_t index) const;
    void setValue(int32_t index, int32_t value);
    // Takes a reference to the object and releases the previous one.
    void setObject(int32_t index, IBase* object);

    // Drops the record of a thread whose function has returned, releasing every object in it.
    void threadEnded(uint64_t threadId = kCallingThread);

private:
    struct Cell {
        int32_t value = 0;
        P<IBase> object;
    };
    struct Record {
        uint64_t threadId = 0;
        std::unique_ptr<Cell[]> cells;
        int32_t cellCount = 0;
        Record* next = nullptr;
    };

    Record* currentRecord() const;
    Record* recordWithRoomFor(int32_t index);
    Record* unlink(uint64_t threadId);  // under the lock

    P<ISimpleThreadLocalStorage> slot;
    P<IMutex> lock;  // guards the record list, the index numbering and the growth of cell arrays
    P<IThreadManager> threads;
    Record* records = nullptr;
    int32_t indexCount = 0;
    std::vector<uint8_t> freeMarks;  // 1 = the index below the highest was freed
};

}  // namespace zimra
