// A mutex shared between processes by name: an exclusive lock on a lock file in the user's runtime folder.
#pragma once

#include <mutex>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"

namespace zimra::posix {

// Re-entrant for the owning thread. The file lock is taken when the owning thread first enters and given
// back when it leaves for the last time; the system drops it when the owning process ends, so a mutex
// abandoned by a dead process is simply acquired by the next lock.
class CGlobalMutexImpl : public CObject, public virtual IMutex {
public:
    // Opens or creates the lock file; throws CException "Error createing global mutex <name>" on failure.
    explicit CGlobalMutexImpl(const std::string& name);
    ~CGlobalMutexImpl() override;

    void lock() override;
    void unlock() override;
    bool tryLock(int32_t milliseconds) override;

    // The lock file that stands for `name`: every byte outside [A-Za-z0-9._-] is written as %XX, so
    // distinct names never share a file.
    static std::string lockFilePath(const std::string& name);

private:
    std::string name;
    int fd = -1;
    std::recursive_mutex threadLock;  // orders the threads of this process
    int depth = 0;                    // re-entrance depth of the owning thread
};

}  // namespace zimra::posix
