// A thread object of this platform: runs an entry function (or a runnable) once on a thread of its own.
#include "zimra/posix/CThreadImpl.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <exception>

#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CThreadLocalStorageManager.h"
#include "zimra/ISignalFactory.h"
#include "zimra/ServiceShortcuts.h"
#include "zimra/StringConversion.h"
#include "zimra/posix/Win32Errors.h"

namespace zimra::posix {

namespace threadimpl {

void logEscaped(const std::exception_ptr& escaped) {
    const String component("zimra.CThreadImpl");
    try {
        try {
            std::rethrow_exception(escaped);
        } catch (const CException& error) {
            logError(component, error);
        } catch (const std::exception& error) {
            logError(component, fromUTF8(error.what()));
        } catch (...) {
            logError(component, String("a thread ended with an unknown exception"));
        }
    } catch (...) {
        // The log itself failed; there is no one left to tell.
    }
}

}  // namespace threadimpl

CThreadImpl::CThreadImpl(const ThreadFunction& function) : function(function) {
    finished = createSignal(true, false);
    // The factory's creation mutex exists before any thread could race to make it.
    CGlobalObjFactory::getGlobalCreationMutex();
    started = true;
    launch();
}

CThreadImpl::CThreadImpl(const P<IRunnable>& runnable) : runnable(runnable) {
    finished = createSignal(true, false);
}

CThreadImpl::~CThreadImpl() = default;

void CThreadImpl::start() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (started)
            return;
        started = true;
    }
    launch();
}

void CThreadImpl::launch() {
    // The running thread's own reference; given back as its last act.
    addRef();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int error = pthread_create(&thread, &attributes, &CThreadImpl::procedure, this);
    pthread_attr_destroy(&attributes);
    if (error != 0) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            started = false;
        }
        release();
        throwErrno(error, String("Error creating thread (%ERRORDESC%)."));
    }
}

void* CThreadImpl::procedure(void* self) {
    static_cast<CThreadImpl*>(self)->body();
    return nullptr;
}

void CThreadImpl::body() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        threadId = static_cast<uint64_t>(static_cast<uint32_t>(::gettid()));
        idKnown.notify_all();
    }
    // An exception has nowhere to go on this thread: it ends the entry function and is logged, not the
    // process, and the joiners are still told.
    try {
        if (function.entry)
            function.entry(function.context);
        else if (runnable)
            runnable->run();
    } catch (...) {
        threadimpl::logEscaped(std::current_exception());
    }
    try {
        get<CThreadLocalStorageManager>()->threadEnded();
    } catch (...) {
    }
    finished->set();
    release();
}

void CThreadImpl::join(int32_t milliseconds) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!started)
            return;
    }
    if (milliseconds == 0 || milliseconds < 0) {
        finished->wait(-1);
        return;
    }
    if (!finished->wait(milliseconds))
        throw CError(String("timeout for thread join reached"), String(u""));
}

int CThreadImpl::niceOffsetOf(int32_t level) {
    static constexpr int kOffsets[] = {19, 10, 5, 0, -5, -10, -20};
    if (level < 0 || level > 6)
        level = 3;
    return kOffsets[level];
}

bool CThreadImpl::setPriority(int32_t level) {
    const uint64_t id = getThreadId();
    if (id == 0)
        throw CError(String("Error setting thread priority"), String(u""));
    errno = 0;
    const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    int nice = base + niceOffsetOf(level);
    nice = nice < -20 ? -20 : (nice > 19 ? 19 : nice);
    if (::setpriority(PRIO_PROCESS, static_cast<id_t>(id), nice) == 0)
        return true;
    const int error = errno;
    // Raising a thread above the process needs a privilege desktop users lack: the thread stays normal.
    if ((error == EACCES || error == EPERM) && nice < base) {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(id), base);
        return false;
    }
    // A thread that has ended has no priority to set.
    throw CError(String("Error setting thread priority"), String(u""));
}

uint64_t CThreadImpl::getThreadId() {
    std::unique_lock<std::mutex> lock(mutex);
    if (!started)
        return 0;
    idKnown.wait(lock, [this] { return threadId != 0; });
    return threadId;
}

}  // namespace zimra::posix
