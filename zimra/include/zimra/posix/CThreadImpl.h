// A thread object of this platform that runs one runnable on a thread of its own once started.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "zimra/CObject.h"
#include "zimra/IRunnable.h"
#include "zimra/IThread.h"
#include "zimra/P.h"

namespace zimra::posix {

// The running thread holds a reference to the object, so the owner may let go of it at any time; the
// thread is detached and says it has finished through a signal that join waits for.
class CThreadImpl : public CObject, public virtual IThread {
public:
    explicit CThreadImpl(const P<IRunnable>& runnable);
    ~CThreadImpl() override;

    void start() override;
    void join(int32_t milliseconds) override;

private:
    void body();

    P<IRunnable> runnable;
    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool started = false;
    bool finished = false;
};

}  // namespace zimra::posix
