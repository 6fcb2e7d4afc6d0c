// Waitable timers ticking during short waits, the hidden message window and its timers (ordering,
// coalescing, dropped ticks, shut-down under load), GUIDs and unique numbers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CCastError.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/Create.h"
#include "zimra/IGUID.h"
#include "zimra/IThreadManager.h"
#include "zimra/ITimerManager.h"
#include "zimra/posix/CEventLoop.h"
#include "zimra/posix/CMessageWindow.h"

using namespace zimra;
using posix::CMessageWindow;
using posix::CWindowTimer;
using valuetest::str;
using valuetest::utf8;

namespace {

// Runs the calling thread's event loop for a while.
void pump(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    const P<posix::CEventLoop> loop = posix::CEventLoop::forCurrentThread();
    while (std::chrono::steady_clock::now() < end) {
        if (!loop->dispatchPending())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class TickRecorder : public CObject, public virtual CWindowTimer::ITimerListener {
public:
    TickRecorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void onTimer(CWindowTimer&) override { log.push_back(name); }
    std::vector<std::string>& log;
    std::string name;
};

class MessageRecorder : public CObject, public virtual CMessageWindow::IMessageListener {
public:
    MessageRecorder(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
    void onMessage(uint32_t message, uint32_t word, int32_t value) override {
        log.push_back(name + ":" + std::to_string(message) + "/" + std::to_string(word) + "/" + std::to_string(value));
    }
    std::vector<std::string>& log;
    std::string name;
};

}  // namespace

TEST(CTimer, TicksDuringTheStartingThreadsShortWaitsInTheOrderOfTheirPeriods) {
    P<ITimer> fast = CGlobalObjFactory::get<ITimerManager>()->createTimer();
    P<ITimer> slow = CGlobalObjFactory::get<ITimerManager>()->createTimer();
    std::vector<std::string> ticks;
    fast->addElapsedHandler([&](ITimer&) { ticks.push_back("fast"); });
    slow->addElapsedHandler([&](ITimer&) { ticks.push_back("slow"); });
    fast->setInterval(20);
    slow->setInterval(70);
    fast->start();
    slow->startOnce();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < end)
        CGlobalObjFactory::get<IThreadManager>()->yield(true);
    fast->stop();
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), "fast");
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "slow"), 1);  // one-shot
    EXPECT_GE(std::count(ticks.begin(), ticks.end(), "fast"), 3);
    EXPECT_FALSE(slow->isRunning());
    // Intervals of nothing would tick without end.
    EXPECT_THROW(fast->setInterval(0), CInvalidArgError);
    EXPECT_THROW(fast->setInterval(-5), CInvalidArgError);
    EXPECT_EQ(fast->getInterval(), 20);
}

TEST(CMessageWindow, PostedMessagesReachTheEventThenTheNewestListenerFirstOnTheWindowsThread) {
    P<CMessageWindow> window = posix::makeMessageWindow();
    std::vector<std::string> log;
    window->messageEvent.add([&](uint32_t message, uint32_t, int32_t) { log.push_back("event:" + std::to_string(message)); });
    P<MessageRecorder> older = create<MessageRecorder>(log, "older");
    P<MessageRecorder> newer = create<MessageRecorder>(log, "newer");
    window->addMessageListener(older.get());
    window->addMessageListener(newer.get());
    // Posted from another thread, handled here.
    std::thread([&] { window->postMessage(0x400, 7, -3); }).join();
    EXPECT_TRUE(log.empty());
    pump(30);
    EXPECT_EQ(log, (std::vector<std::string>{"event:1024", "newer:1024/7/-3", "older:1024/7/-3"}));
    window->removeMessageListener(newer.get());
    window->postMessage(1, 2, 3);
    pump(30);
    EXPECT_EQ(log.back(), "older:1/2/3");

    // Messages still queued when the window goes are dropped.
    log.clear();
    window->postMessage(5, 0, 0);
    window->removeMessageListener(older.get());
    window = nullptr;
    pump(30);
    EXPECT_TRUE(log.empty());
}

TEST(CWindowTimer, TicksInOrderCoalescesDropsForeignTicksAndStopsCleanly) {
    EXPECT_THROW(create<CWindowTimer>(-1), CInvalidArgError);
    P<CWindowTimer> fast = create<CWindowTimer>(0);  // accepted, not started
    EXPECT_EQ(fast->getInterval(), 0);
    try {
        fast->setInterval(0);
        FAIL() << "an interval of 0 was taken";
    } catch (const CInvalidArgError& error) {
        EXPECT_NE(utf8(error.getMessage()).find("window timer intervals have to be >=0"), std::string::npos);
    }
    fast->setInterval(15);
    P<CWindowTimer> slow = create<CWindowTimer>(60);
    std::vector<std::string> log;
    P<TickRecorder> a = create<TickRecorder>(log, "fast-a");
    P<TickRecorder> b = create<TickRecorder>(log, "fast-b");
    fast->addTimerListener(a.get());
    fast->addOwnedTimerListener(b.get());
    slow->addOwnedTimerListener(create<TickRecorder>(log, "slow").get());
    fast->start();
    slow->start();
    pump(200);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "fast-b");  // the newest listener first
    EXPECT_EQ(log[1], "fast-a");
    const auto fastTicks = std::count(log.begin(), log.end(), "fast-a");
    const auto slowTicks = std::count(log.begin(), log.end(), "slow");
    EXPECT_GE(slowTicks, 1);
    EXPECT_GT(fastTicks, slowTicks);

    // A thread busy for a long time gets one tick, not one per period missed.
    log.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    posix::CEventLoop::forCurrentThread()->dispatchPending();
    posix::CEventLoop::forCurrentThread()->dispatchPending();
    EXPECT_LE(std::count(log.begin(), log.end(), "fast-a"), 1);

    // A timer message of another identifier reaches nobody; one of this timer is a tick.
    log.clear();
    fast->stop();
    slow->stop();
    fast->start();
    fast->postMessage(CMessageWindow::kTimerMessage, 99, 0);
    fast->postMessage(CMessageWindow::kTimerMessage, CWindowTimer::kTimerId, 0);
    fast->stop();  // drops the queued tick as well
    pump(60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(fast->isRunning());
    fast->removeTimerListener(a.get());
}

TEST(CWindowTimer, ManyTimersOnManyThreadsShutDownCleanlyUnderLoad) {
    std::atomic<int> ticks{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&ticks, t] {
            class Counter : public CObject, public virtual CWindowTimer::ITimerListener {
            public:
                explicit Counter(std::atomic<int>& ticks) : ticks(ticks) {}
                void onTimer(CWindowTimer&) override { ++ticks; }
                std::atomic<int>& ticks;
            };
            std::vector<P<CWindowTimer>> timers;
            for (int i = 0; i < 4; ++i) {
                timers.push_back(create<CWindowTimer>(5 + i + t));
                timers.back()->addOwnedTimerListener(create<Counter>(ticks).get());
                timers.back()->start();
            }
            pump(100);
            // Dropped while running and with ticks queued: nothing reaches them afterwards.
            for (const P<CWindowTimer>& timer : timers)
                timer->postMessage(CMessageWindow::kTimerMessage, CWindowTimer::kTimerId, 0);
            timers.clear();
            pump(30);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GT(ticks.load(), 8 * 4);
}

TEST(CGUID, ParsesEveryBraceFormAndPrintsTheRegistryForm) {
    P<IGUIDFactory> factory = CGlobalObjFactory::get<IGUIDFactory>();
    const char* forms[] = {"{6b29fc40-ca47-1067-b31d-00dd010662da}", "6B29FC40-CA47-1067-B31D-00DD010662DA",
                           "{6b29fc40-CA47-1067-b31d-00dd010662DA"};
    P<IGUID> first = factory->createGUIDFromString(str(forms[0]));
    for (const char* form : forms) {
        P<IGUID> guid = factory->createGUIDFromString(str(form));
        EXPECT_EQ(utf8(guid->toString()), "{6B29FC40-CA47-1067-B31D-00DD010662DA}") << form;
        EXPECT_TRUE(guid->equals(*first));
    }
    uint8_t bytes[16];
    first->getBytes(bytes);
    EXPECT_EQ(bytes[0], 0x40);  // the first field little-endian, as Windows lays a GUID out
    EXPECT_EQ(bytes[3], 0x6B);
    EXPECT_EQ(bytes[8], 0xB3);
    for (const char* bad : {"", "{}", "6b29fc40ca471067b31d00dd010662da", "{6b29fc40-ca47-1067-b31d-00dd010662dx}",
                            "{{6b29fc40-ca47-1067-b31d-00dd010662da}}"}) {
        EXPECT_FALSE(first->parse(str(bad))) << bad;
        try {
            factory->createGUIDFromString(str(bad));
            ADD_FAILURE() << bad;
        } catch (const CException& error) {
            EXPECT_EQ(utf8(error.getMessage()), "Error create GUID");
            EXPECT_EQ(utf8(error.getDescription()), "OS Error");
        }
    }
    P<IGUID> fresh = factory->createGUID();
    EXPECT_FALSE(fresh->equals(*first));
    const std::string text = utf8(fresh->toString());
    EXPECT_EQ(text.size(), 38u);
    EXPECT_EQ(text[15], '4');  // a random GUID's version
    EXPECT_TRUE(fresh->parse(fresh->toString())->equals(*fresh));
}

TEST(CUniqueNumberGenerator, NeverRepeatsANumberAcrossThreads) {
    P<IUniqueNumberGenerator> numbers = CGlobalObjFactory::get<IUniqueNumberGenerator>();
    std::vector<std::vector<uint64_t>> seen(4);
    std::vector<std::thread> threads;
    for (auto& list : seen)
        threads.emplace_back([&list, numbers] {
            for (int i = 0; i < 10000; ++i)
                list.push_back(numbers->next());
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<uint64_t> all;
    for (const auto& list : seen)
        all.insert(list.begin(), list.end());
    EXPECT_EQ(all.size(), 40000u);
}
