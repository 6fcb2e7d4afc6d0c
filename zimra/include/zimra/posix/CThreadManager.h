// The thread service of this platform.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IThreadManager.h"

namespace zimra::posix {

class CThreadManager : public CObject, public virtual IThreadManager {
public:
    P<IThread> createThread(const ThreadFunction& function) override;
    void yield(bool sleepOneMillisecond) override;
    void sleep(int32_t milliseconds) override;
    uint64_t getCurrentThreadId() override;
    // The process's first thread is the one whose kernel id is the process id.
    bool isMainThread() override;
};

}  // namespace zimra::posix
