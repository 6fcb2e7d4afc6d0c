// A thread's event loop: messages posted from any thread and periodic timers, handled on the owner thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "zimra/CObject.h"
#include "zimra/P.h"

namespace zimra::posix {

// Each thread has one loop, made on its first request. Taking and waiting are for the owner thread only;
// posting, timer changes and the wake-up handler work from any thread. A driver that has a loop of its
// own (the GUI toolkit's) installs a wake-up handler and calls dispatchPending from its own idle or
// timer events instead of waiting here.
class CEventLoop : public CObject {
public:
    struct Message {
        std::function<void()> handler;
        // The loop's quit message: it asks whoever takes it to end the work loop.
        bool quit = false;
    };

    using Clock = std::chrono::steady_clock;

    CEventLoop();
    ~CEventLoop() override;
    CEventLoop(const CEventLoop&) = delete;
    CEventLoop& operator=(const CEventLoop&) = delete;

    // The calling thread's loop.
    static P<CEventLoop> forCurrentThread();

    bool isOwnerThread() const { return std::this_thread::get_id() == owner; }

    void post(std::function<void()> handler);
    void postQuit();

    // Takes the oldest posted message, else the tick of a timer that is due. False when there is neither.
    bool peek(Message& out);
    // Takes the next message, blocking until one is posted or a timer falls due.
    void wait(Message& out);
    // Takes and dispatches one message if there is one waiting; a quit message is only taken, and
    // reported through sawQuit.
    bool dispatchPending(bool* sawQuit = nullptr);
    static void dispatch(const Message& message);
    // Runs the ticks of the timers that are due now, leaving posted messages where they are: what a
    // thread's short waits between work let through. The number of ticks run.
    int32_t dispatchDueTimers();

    // A timer ticks every period (at least 1 ms) from now on; its tick runs on the owner thread when the
    // loop is next asked for a message after the tick fell due. Ticks do not pile up: a late timer ticks
    // once and then counts its period from that tick. Returns the timer's id (never 0).
    uint64_t addTimer(int32_t periodMilliseconds, std::function<void()> tick);
    // Restarts the period from now; false for an unknown id.
    bool setTimerPeriod(uint64_t id, int32_t periodMilliseconds);
    // A tick already taken but not yet dispatched is dropped.
    bool removeTimer(uint64_t id);
    int32_t getTimerCount() const;
    // Milliseconds until the next timer falls due (0 when one is due now), -1 without timers.
    int64_t getMillisecondsToNextTimer() const;

    // Called on the posting thread after every post, so that a foreign loop can wake up and dispatch.
    void setWakeUpHandler(std::function<void()> handler);

private:
    struct Timer {
        Clock::duration period;
        Clock::time_point due;
        std::function<void()> tick;
    };

    bool takeLocked(Message& out, Clock::time_point now);
    bool takeDueTimerLocked(Message& out, Clock::time_point now);
    void fireTimer(uint64_t id);
    void notifyPosted(std::unique_lock<std::mutex>& lock);

    const std::thread::id owner;
    mutable std::mutex mutex;
    std::condition_variable posted;
    std::deque<Message> messages;
    std::map<uint64_t, Timer> timers;
    uint64_t nextTimerId = 1;
    std::function<void()> wakeUpHandler;
};

}  // namespace zimra::posix
