// The timer of this platform: ticks of the event loop of the thread that started it.
#pragma once

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/ITimer.h"
#include "zimra/P.h"
#include "zimra/posix/CEventLoop.h"

namespace zimra::posix {

// Ticks are delivered while the starting thread runs its event loop (the system's work loop on the
// system's thread). A timer dropped while it runs stops; one that is being destroyed on another thread
// waits for a tick that is running its handlers.
class CTimer : public CObject, public virtual ITimer {
public:
    CTimer();
    ~CTimer() override;
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    void setInterval(int32_t milliseconds) override;
    int32_t getInterval() override;
    void startOnce() override;
    void start() override;
    void stop() override;
    bool isRunning() override;
    uint64_t addElapsedHandler(ElapsedHandler handler) override;
    bool removeElapsedHandler(uint64_t id) override;

private:
    // What a pending tick reaches; it outlives the timer object and forgets it at destruction.
    struct Shared {
        std::recursive_mutex mutex;
        CTimer* timer = nullptr;
        std::vector<std::pair<uint64_t, ElapsedHandler>> handlers;
        uint64_t nextId = 1;
    };

    static void tick(const std::shared_ptr<Shared>& shared);
    void stopLocked();

    std::shared_ptr<Shared> shared;
    P<CEventLoop> loop;  // of the running timer
    uint64_t loopTimer = 0;
    int32_t interval = 1000;
    bool oneShot = false;
};

}  // namespace zimra::posix
