// A thread's event loop: messages posted from any thread and periodic timers, handled on the owner thread.
#include "zimra/posix/CEventLoop.h"

#include <utility>

#include "zimra/Create.h"

namespace zimra::posix {

namespace {

CEventLoop::Clock::duration periodOf(int32_t milliseconds) {
    return std::chrono::milliseconds(milliseconds < 1 ? 1 : milliseconds);
}

}  // namespace

CEventLoop::CEventLoop() : owner(std::this_thread::get_id()) {}

CEventLoop::~CEventLoop() = default;

P<CEventLoop> CEventLoop::forCurrentThread() {
    thread_local P<CEventLoop> current;
    if (!current)
        current = create<CEventLoop>();
    return current;
}

void CEventLoop::notifyPosted(std::unique_lock<std::mutex>& lock) {
    std::function<void()> wake = wakeUpHandler;
    lock.unlock();
    posted.notify_all();
    if (wake)
        wake();
}

void CEventLoop::post(std::function<void()> handler) {
    std::unique_lock<std::mutex> lock(mutex);
    messages.push_back(Message{std::move(handler), false});
    notifyPosted(lock);
}

void CEventLoop::postQuit() {
    std::unique_lock<std::mutex> lock(mutex);
    messages.push_back(Message{nullptr, true});
    notifyPosted(lock);
}

bool CEventLoop::takeLocked(Message& out, Clock::time_point now) {
    if (!messages.empty()) {
        out = std::move(messages.front());
        messages.pop_front();
        return true;
    }
    return takeDueTimerLocked(out, now);
}

bool CEventLoop::takeDueTimerLocked(Message& out, Clock::time_point now) {
    // Ticks come after posted messages, the most overdue timer first.
    auto due = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.due <= now && (due == timers.end() || it->second.due < due->second.due))
            due = it;
    }
    if (due == timers.end())
        return false;
    due->second.due = now + due->second.period;
    const uint64_t id = due->first;
    // The tick is looked up again at dispatch, so a timer removed in between does not fire.
    P<CEventLoop> self(this);
    out = Message{[self, id] { self->fireTimer(id); }, false};
    return true;
}

void CEventLoop::fireTimer(uint64_t id) {
    std::function<void()> tick;
    {
        std::lock_guard<std::mutex> lock(mutex);
        auto it = timers.find(id);
        if (it == timers.end())
            return;
        tick = it->second.tick;
    }
    if (tick)
        tick();
}

bool CEventLoop::peek(Message& out) {
    std::lock_guard<std::mutex> lock(mutex);
    return takeLocked(out, Clock::now());
}

void CEventLoop::wait(Message& out) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        const Clock::time_point now = Clock::now();
        if (takeLocked(out, now))
            return;
        if (timers.empty()) {
            posted.wait(lock);
            continue;
        }
        Clock::time_point next = Clock::time_point::max();
        for (const auto& entry : timers)
            next = std::min(next, entry.second.due);
        posted.wait_until(lock, next);
    }
}

bool CEventLoop::dispatchPending(bool* sawQuit) {
    Message message;
    if (!peek(message))
        return false;
    if (sawQuit)
        *sawQuit = message.quit;
    dispatch(message);
    return true;
}

int32_t CEventLoop::dispatchDueTimers() {
    // Each timer ticks at most once per call, because taking a tick moves its due time past now.
    const Clock::time_point now = Clock::now();
    int32_t count = 0;
    for (;;) {
        Message message;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!takeDueTimerLocked(message, now))
                return count;
        }
        dispatch(message);
        ++count;
    }
}

void CEventLoop::dispatch(const Message& message) {
    if (message.handler)
        message.handler();
}

uint64_t CEventLoop::addTimer(int32_t periodMilliseconds, std::function<void()> tick) {
    std::unique_lock<std::mutex> lock(mutex);
    const uint64_t id = nextTimerId++;
    const Clock::duration period = periodOf(periodMilliseconds);
    timers.emplace(id, Timer{period, Clock::now() + period, std::move(tick)});
    // A waiting owner has to look at its wake-up time again.
    notifyPosted(lock);
    return id;
}

bool CEventLoop::setTimerPeriod(uint64_t id, int32_t periodMilliseconds) {
    std::unique_lock<std::mutex> lock(mutex);
    auto it = timers.find(id);
    if (it == timers.end())
        return false;
    it->second.period = periodOf(periodMilliseconds);
    it->second.due = Clock::now() + it->second.period;
    notifyPosted(lock);
    return true;
}

bool CEventLoop::removeTimer(uint64_t id) {
    std::function<void()> dropped;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = timers.find(id);
    if (it == timers.end())
        return false;
    // Released after the lock, in case the tick's captures come back to this loop when they go.
    dropped = std::move(it->second.tick);
    timers.erase(it);
    return true;
}

int32_t CEventLoop::getTimerCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return static_cast<int32_t>(timers.size());
}

int64_t CEventLoop::getMillisecondsToNextTimer() const {
    std::lock_guard<std::mutex> lock(mutex);
    if (timers.empty())
        return -1;
    Clock::time_point next = Clock::time_point::max();
    for (const auto& entry : timers)
        next = std::min(next, entry.second.due);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return left < 0 ? 0 : left;
}

void CEventLoop::setWakeUpHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex);
    wakeUpHandler = std::move(handler);
}

}  // namespace zimra::posix
