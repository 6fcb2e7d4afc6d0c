// The hidden message window of this platform and its timer.
#include "zimra/posix/CMessageWindow.h"

#include <mutex>
#include <vector>

#include "zimra/CInvalidArgError.h"
#include "zimra/Create.h"

namespace zimra::posix {

// What a posted message reaches: the window while it lives.
struct CMessageWindow::Reach {
    std::mutex mutex;
    CMessageWindow* window = nullptr;
};

namespace messagewindow {

// The listeners of a list, newest first, each held for its call.
template <class I>
std::vector<P<I>> newestFirst(const TFrailArray<I>& list) {
    std::vector<P<I>> listeners;
    for (P<IFrailEnum> walk = list.createEnum(); walk->hasMoreElements();) {
        if (I* listener = TFrailArray<I>::getListener(walk->next()))
            listeners.insert(listeners.begin(), P<I>(listener));
    }
    return listeners;
}

[[noreturn]] void badInterval() { throw CInvalidArgError(String("window timer intervals have to be >=0"), String()); }

}  // namespace messagewindow

CMessageWindow::CMessageWindow() : loop(CEventLoop::forCurrentThread()), reach(std::make_shared<Reach>()) {
    reach->window = this;
}

CMessageWindow::~CMessageWindow() {
    {
        // Messages still queued go nowhere from now on.
        std::lock_guard<std::mutex> lock(reach->mutex);
        reach->window = nullptr;
    }
    for (const P<IObjectDestructListener>& listener : messagewindow::newestFirst(destructListeners))
        listener->onObjectDestruct(*this);
}

int64_t CMessageWindow::handleMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter) {
    if (messageEvent.hasHandlers())
        messageEvent.fire(message, wordParameter, longParameter);
    for (const P<IMessageListener>& listener : messagewindow::newestFirst(messageListeners))
        listener->onMessage(message, wordParameter, longParameter);
    return 0;
}

void CMessageWindow::addMessageListener(IMessageListener* listener) { messageListeners.add(listener, false); }

void CMessageWindow::removeMessageListener(IMessageListener* listener) { messageListeners.remove(listener); }

void CMessageWindow::addDestructListener(IObjectDestructListener* listener) { destructListeners.add(listener, false); }

void CMessageWindow::removeDestructListener(IObjectDestructListener* listener) { destructListeners.remove(listener); }

bool CMessageWindow::postMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter) {
    {
        std::lock_guard<std::mutex> lock(reach->mutex);
        if (!reach->window)
            return false;
    }
    const std::shared_ptr<Reach> target = reach;
    const uint64_t postedAt = generation.fetch_add(1) + 1;
    loop->post([target, message, wordParameter, longParameter, postedAt] {
        deliver(target, message, wordParameter, longParameter, postedAt);
    });
    return true;
}

void CMessageWindow::dropPosted(uint32_t message) {
    droppedMessage = message;
    droppedBefore = generation.load() + 1;
}

void CMessageWindow::deliver(const std::shared_ptr<Reach>& reach, uint32_t message, uint32_t wordParameter,
                             int32_t longParameter, uint64_t postedAt) {
    P<CMessageWindow> window;
    {
        std::lock_guard<std::mutex> lock(reach->mutex);
        if (!reach->window)
            return;
        // A window being destroyed has no reference left to take: it is past handling messages.
        window = P<CMessageWindow>(reach->window);
    }
    if (message == window->droppedMessage && postedAt < window->droppedBefore)
        return;
    window->handleMessage(message, wordParameter, longParameter);
}

CWindowTimer::CWindowTimer(int32_t milliseconds) {
    if (milliseconds < 0)
        messagewindow::badInterval();
    interval = milliseconds;
}

CWindowTimer::~CWindowTimer() { stop(); }

int64_t CWindowTimer::handleMessage(uint32_t message, uint32_t wordParameter, int32_t longParameter) {
    if (message != kTimerMessage)
        return CMessageWindow::handleMessage(message, wordParameter, longParameter);
    // A tick of another timer, or of this one once stopped, is dropped unseen.
    if (timerId == 0 || wordParameter != timerId)
        return 0;
    for (const P<ITimerListener>& listener : messagewindow::newestFirst(timerListeners))
        listener->onTimer(*this);
    return 0;
}

void CWindowTimer::setInterval(int32_t milliseconds) {
    if (milliseconds <= 0)
        messagewindow::badInterval();
    interval = milliseconds;
    if (isRunning())
        start();
}

void CWindowTimer::start() {
    stop();
    // The timer's ticks reach the window like posted messages; the loop never piles them up.
    CWindowTimer* self = this;
    loopTimer = getLoop()->addTimer(interval > kShortestPeriod ? interval : kShortestPeriod,
                                    [self] { self->handleMessage(kTimerMessage, kTimerId, 0); });
    timerId = kTimerId;
}

void CWindowTimer::stop() {
    if (timerId != 0) {
        getLoop()->removeTimer(loopTimer);
        loopTimer = 0;
        timerId = 0;
    }
    dropPosted(kTimerMessage);
}

void CWindowTimer::addTimerListener(ITimerListener* listener) { timerListeners.add(listener, false); }

void CWindowTimer::addOwnedTimerListener(ITimerListener* listener) { timerListeners.add(listener, true); }

void CWindowTimer::removeTimerListener(ITimerListener* listener) { timerListeners.remove(listener); }

P<CMessageWindow> makeMessageWindow() { return create<CMessageWindow>(); }

P<CWindowTimer> makeWindowTimer() { return create<CWindowTimer>(0); }

}  // namespace zimra::posix
