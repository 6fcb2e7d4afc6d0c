// A thread object of this platform that runs one runnable on a thread of its own once started.
#include "zimra/posix/CThreadImpl.h"

#include <chrono>
#include <exception>

#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CThreadLocalStorageManager.h"
#include "zimra/ServiceShortcuts.h"
#include "zimra/StringConversion.h"

namespace zimra::posix {

namespace {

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

}  // namespace

CThreadImpl::CThreadImpl(const P<IRunnable>& runnable) : runnable(runnable) {}

CThreadImpl::~CThreadImpl() = default;

void CThreadImpl::start() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (started)
            return;
        started = true;
    }
    P<CThreadImpl> self(this);
    std::thread([self] { self->body(); }).detach();
}

void CThreadImpl::body() {
    // An exception has nowhere to go on this thread: it ends the runnable and is logged, not the process.
    try {
        if (runnable)
            runnable->run();
    } catch (...) {
        logEscaped(std::current_exception());
    }
    try {
        get<CThreadLocalStorageManager>()->threadEnded();
    } catch (...) {
    }
    std::lock_guard<std::mutex> lock(mutex);
    finished = true;
    finishedSignal.notify_all();
}

void CThreadImpl::join(int32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    if (!started)
        return;
    if (milliseconds <= 0) {
        finishedSignal.wait(lock, [this] { return finished; });
        return;
    }
    if (!finishedSignal.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return finished; }))
        throw CError(String("timeout for thread join reached"), String());
}

}  // namespace zimra::posix
