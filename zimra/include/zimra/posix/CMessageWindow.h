// The hidden message window of this platform: messages posted from any thread, handled on the thread that
// made the window, through that thread's event loop.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/Event.h"
#include "zimra/IObjectDestructListener.h"
#include "zimra/P.h"
#include "zimra/TFrailArray.h"
#include "zimra/posix/CEventLoop.h"

namespace zimra::posix {

// A message reaches the window only while its thread runs its event loop (the system's work loop, or the
// toolkit's loop driving it). Handlers of messageEvent come first, then the message listeners, the newest
// first; the window's answer is always 0.
class CMessageWindow : public CObject {
public:
    class IMessageListener : public virtual IBase {
    public:
        virtual void onMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter) = 0;
    };

    static constexpr uint32_t kTimerMessage = 0x113;

    CMessageWindow();
    ~CMessageWindow() override;
    CMessageWindow(const CMessageWindow&) = delete;
    CMessageWindow& operator=(const CMessageWindow&) = delete;

    Event<uint32_t, uint32_t, int32_t> messageEvent;

    virtual int64_t handleMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter);
    // Frail entries: a listener removes itself before it goes.
    void addMessageListener(IMessageListener* listener);
    void removeMessageListener(IMessageListener* listener);
    void addDestructListener(IObjectDestructListener* listener);
    void removeDestructListener(IObjectDestructListener* listener);
    // From any thread; the message is handled on the window's thread. False once the window is gone.
    bool postMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter);

protected:
    const P<CEventLoop>& getLoop() const { return loop; }
    // Messages of this kind posted before now are dropped instead of handled.
    void dropPosted(uint32_t message);

private:
    struct Reach;
    static void deliver(const std::shared_ptr<Reach>& reach, uint32_t message, uint32_t wordParameter,
                        int32_t longParameter, uint64_t postedAt);

    P<CEventLoop> loop;
    std::shared_ptr<Reach> reach;
    std::atomic<uint64_t> generation{0};  // counts posts, so that dropPosted knows the earlier ones
    std::atomic<uint32_t> droppedMessage{0};
    std::atomic<uint64_t> droppedBefore{0};
    TFrailArray<IMessageListener> messageListeners;
    TFrailArray<IObjectDestructListener> destructListeners;
};

// A message window that owns one periodic timer and calls its listeners on each tick, on its thread.
// Ticks that fall due while the thread is busy give one call.
class CWindowTimer : public CMessageWindow {
public:
    class ITimerListener : public virtual IBase {
    public:
        virtual void onTimer(CWindowTimer& timer) = 0;
    };

    // The timer's identifier while it runs.
    static constexpr uint32_t kTimerId = 17;
    // The shortest period a timer ticks with; an interval of 0 (allowed at construction) ticks so.
    static constexpr int32_t kShortestPeriod = 10;

    // CInvalidArgError "window timer intervals have to be >=0" for a negative interval. Not started.
    explicit CWindowTimer(int32_t milliseconds);
    ~CWindowTimer() override;

    int64_t handleMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter) override;
    // CInvalidArgError "window timer intervals have to be >=0" for 0 or less; a running timer takes the
    // new interval at once.
    void setInterval(int32_t milliseconds);
    int32_t getInterval() const { return interval; }
    void start();
    // Also drops ticks already queued for this window.
    void stop();
    bool isRunning() const { return timerId != 0; }
    void addTimerListener(ITimerListener* listener);
    void addOwnedTimerListener(ITimerListener* listener);
    void removeTimerListener(ITimerListener* listener);

private:
    int32_t interval = 0;
    uint32_t timerId = 0;
    uint64_t loopTimer = 0;
    TFrailArray<ITimerListener> timerListeners;
};

// A new message window on the calling thread.
P<CMessageWindow> makeMessageWindow();
// A new window timer on the calling thread, interval 0, not started.
P<CWindowTimer> makeWindowTimer();

}  // namespace zimra::posix
