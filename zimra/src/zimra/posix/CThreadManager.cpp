// The thread service of this platform: kernel thread ids, sleeps, and the threads it starts.
#include "zimra/posix/CThreadManager.h"

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "zimra/Create.h"
#include "zimra/posix/CEventLoop.h"
#include "zimra/posix/CThreadImpl.h"

namespace zimra {

namespace posix {

P<IThread> CThreadManager::createThread(const ThreadFunction& function) { return create<CThreadImpl>(function); }

void CThreadManager::yield(bool sleepOneMillisecond) {
    if (sleepOneMillisecond)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
        ::sched_yield();
    CEventLoop::forCurrentThread()->dispatchDueTimers();
}

void CThreadManager::sleep(int32_t milliseconds) {
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    else
        ::sched_yield();
}

uint64_t CThreadManager::getCurrentThreadId() {
    return static_cast<uint64_t>(static_cast<uint32_t>(::gettid()));
}

bool CThreadManager::isMainThread() { return ::gettid() == ::getpid(); }

}  // namespace posix

template <>
P<IThreadManager>& createSingleton<IThreadManager>(P<IThreadManager>& out) {
    out = create<posix::CThreadManager>();
    return out;
}

}  // namespace zimra
