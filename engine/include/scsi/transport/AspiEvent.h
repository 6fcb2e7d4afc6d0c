// An auto-reset event that a provider signals when a synchronous command it left pending completes.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace scsi {

class AspiEvent {
public:
    enum class WaitResult { Signalled, TimedOut };

    void Set();
    void Reset();
    // Waits at most `milliseconds`; a signal is consumed by the wait that sees it.
    WaitResult Wait(std::int64_t milliseconds);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_signalled = false;
};

}  // namespace scsi
