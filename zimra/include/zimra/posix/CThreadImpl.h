// A thread object of this platform: runs an entry function (or a runnable) once on a thread of its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "zimra/CObject.h"
#include "zimra/IRunnable.h"
#include "zimra/ISignal.h"
#include "zimra/IThread.h"
#include "zimra/P.h"
#include "zimra/ThreadFunction.h"

namespace zimra::posix {

// The running thread holds a reference to the object, so the owner may let go of it at any time; the
// thread is detached and says it has finished through a manual-reset signal that join waits for. An
// exception that escapes the entry function is logged; the thread still ends cleanly and its joiners
// return.
class CThreadImpl : public CObject, public virtual IThread {
public:
    // Starts at once; CError "Error creating thread (...)." when the system cannot start a thread.
    explicit CThreadImpl(const ThreadFunction& function);
    // Not started until start().
    explicit CThreadImpl(const P<IRunnable>& runnable);
    ~CThreadImpl() override;

    void start() override;
    void join(int32_t milliseconds) override;
    bool setPriority(int32_t level) override;
    uint64_t getThreadId() override;

    // The nice value of a level relative to the process's own (any level outside 0..6 counts as 3).
    static int niceOffsetOf(int32_t level);

private:
    static void* procedure(void* self);
    void launch();
    void body();

    ThreadFunction function;
    P<IRunnable> runnable;
    P<ISignal> finished;
    std::mutex mutex;
    std::condition_variable idKnown;
    bool started = false;
    uint64_t threadId = 0;
};

}  // namespace zimra::posix
