// Timers of the timer manager: ticks on the starting thread's event loop, one-shot timers, intervals kept
// while running, and handlers that go away.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/ITimerManager.h"
#include "zimra/posix/CEventLoop.h"

using namespace zimra;
using posix::CEventLoop;

namespace {

// Runs the calling thread's loop until done says so.
template <class Done>
void runLoopUntil(Done done) {
    P<CEventLoop> loop = CEventLoop::forCurrentThread();
    while (!done()) {
        CEventLoop::Message message;
        loop->wait(message);
        CEventLoop::dispatch(message);
    }
}

}  // namespace

TEST(CTimerManager, TimersTickOnTheStartingThreadWithHandlersInOrder) {
    P<ITimer> timer = get<ITimerManager>()->createTimer();
    EXPECT_EQ(timer->getInterval(), 1000);
    EXPECT_FALSE(timer->isRunning());
    timer->setInterval(5);
    std::vector<std::string> log;
    const std::thread::id self = std::this_thread::get_id();
    bool elsewhere = false;
    timer->addElapsedHandler([&](ITimer& t) {
        EXPECT_EQ(&t, timer.get());
        elsewhere = elsewhere || std::this_thread::get_id() != self;
        log.push_back("first");
    });
    const uint64_t second = timer->addElapsedHandler([&](ITimer&) { log.push_back("second"); });
    timer->start();
    EXPECT_TRUE(timer->isRunning());
    runLoopUntil([&] { return log.size() >= 2; });
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));

    EXPECT_TRUE(timer->removeElapsedHandler(second));
    EXPECT_FALSE(timer->removeElapsedHandler(second));
    runLoopUntil([&] { return log.size() >= 4; });
    EXPECT_EQ(log[2], "first");
    EXPECT_EQ(log[3], "first");
    EXPECT_FALSE(elsewhere);
    timer->stop();
    EXPECT_FALSE(timer->isRunning());
}

TEST(CTimerManager, OneShotTimerStopsAfterItsFirstTickAndStaysOneShot) {
    P<ITimer> timer = get<ITimerManager>()->createTimer();
    timer->setInterval(1);
    int ticks = 0;
    timer->addElapsedHandler([&](ITimer&) { ++ticks; });
    timer->startOnce();
    runLoopUntil([&] { return ticks >= 1; });
    EXPECT_FALSE(timer->isRunning());
    timer->start();  // the flag is never cleared
    runLoopUntil([&] { return ticks >= 2; });
    EXPECT_FALSE(timer->isRunning());
    EXPECT_EQ(ticks, 2);
}

TEST(CTimerManager, ARunningTimerKeepsItsIntervalUntilRestarted) {
    P<ITimer> timer = get<ITimerManager>()->createTimer();
    timer->setInterval(1);
    int ticks = 0;
    timer->addElapsedHandler([&](ITimer& t) {
        // A period of an hour would stall this loop if it took effect at once.
        if (++ticks == 1)
            t.setInterval(3600 * 1000);
    });
    timer->start();
    runLoopUntil([&] { return ticks >= 3; });
    EXPECT_EQ(timer->getInterval(), 3600 * 1000);
    timer->stop();
    // Restarted on a thread whose loop has no other timer, so the loop's next due time is this timer's.
    int64_t nextDue = 0;
    std::thread([&] {
        timer->start();
        nextDue = CEventLoop::forCurrentThread()->getMillisecondsToNextTimer();
        timer->stop();
    }).join();
    EXPECT_GT(nextDue, 60 * 1000);
}

TEST(CTimerManager, ATimerDroppedByItsOwnHandlerStopsTicking) {
    P<ITimer> timer = get<ITimerManager>()->createTimer();
    timer->setInterval(1);
    int ticks = 0;
    timer->addElapsedHandler([&](ITimer&) {
        ++ticks;
        timer = nullptr;
    });
    timer->addElapsedHandler([&](ITimer&) { ++ticks; });  // never reached: its timer is gone
    timer->start();
    P<CEventLoop> loop = CEventLoop::forCurrentThread();
    const int32_t before = loop->getTimerCount();
    runLoopUntil([&] { return ticks >= 1; });
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(loop->getTimerCount(), before - 1);
}

TEST(CTimerManager, EveryCallMakesASeparateTimer) {
    P<ITimerManager> manager = get<ITimerManager>();
    EXPECT_NE(manager->createTimer().get(), manager->createTimer().get());
}
