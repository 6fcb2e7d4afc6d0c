// The timer of this platform: ticks of the event loop of the thread that started it.
#include "zimra/posix/CTimer.h"

#include "zimra/CInvalidArgError.h"

namespace zimra::posix {

CTimer::CTimer() : shared(std::make_shared<Shared>()) { shared->timer = this; }

CTimer::~CTimer() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    shared->timer = nullptr;
    stopLocked();
    shared->handlers.clear();
}

void CTimer::setInterval(int32_t milliseconds) {
    // A period of nothing (or less) would tick without end.
    if (milliseconds <= 0)
        throw CInvalidArgError(String("timer intervals have to be >0"), String());
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    interval = milliseconds;
}

int32_t CTimer::getInterval() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    return interval;
}

void CTimer::startOnce() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    oneShot = true;
    start();
}

void CTimer::start() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    if (loopTimer != 0)
        return;
    loop = CEventLoop::forCurrentThread();
    std::shared_ptr<Shared> reach = shared;
    loopTimer = loop->addTimer(interval, [reach] { tick(reach); });
}

void CTimer::stop() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    stopLocked();
}

void CTimer::stopLocked() {
    if (loopTimer == 0)
        return;
    loop->removeTimer(loopTimer);
    loopTimer = 0;
    loop = nullptr;
}

bool CTimer::isRunning() {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    return loopTimer != 0;
}

uint64_t CTimer::addElapsedHandler(ElapsedHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    const uint64_t id = shared->nextId++;
    shared->handlers.emplace_back(id, std::move(handler));
    return id;
}

bool CTimer::removeElapsedHandler(uint64_t id) {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    for (auto it = shared->handlers.begin(); it != shared->handlers.end(); ++it) {
        if (it->first == id) {
            shared->handlers.erase(it);
            return true;
        }
    }
    return false;
}

void CTimer::tick(const std::shared_ptr<Shared>& shared) {
    std::lock_guard<std::recursive_mutex> lock(shared->mutex);
    // A handler may add or remove handlers; the walk goes by id over a copy and skips removed ones.
    const auto handlers = shared->handlers;
    for (const auto& [id, handler] : handlers) {
        if (!shared->timer)
            return;
        bool present = false;
        for (const auto& entry : shared->handlers)
            present = present || entry.first == id;
        if (present && handler)
            handler(*shared->timer);
    }
    if (shared->timer && shared->timer->oneShot)
        shared->timer->stopLocked();
}

}  // namespace zimra::posix
