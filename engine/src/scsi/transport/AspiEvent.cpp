// The auto-reset event of the command channels.
#include "scsi/transport/AspiEvent.h"

#include <chrono>

namespace scsi {

void AspiEvent::Set() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_signalled = true;
    }
    m_changed.notify_all();
}

void AspiEvent::Reset() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_signalled = false;
}

AspiEvent::WaitResult AspiEvent::Wait(std::int64_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_lock);
    bool signalled =
        m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_signalled; });
    if (!signalled)
        return WaitResult::TimedOut;
    m_signalled = false;
    return WaitResult::Signalled;
}

}  // namespace scsi
