// The system object's work loop: queued actions, exit requests, workers, idle listeners, after-work
// delegates, the sub-system registry and the process facts it keeps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ManagerTestSupport.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CNoSuchObjectError.h"
#include "zimra/CSystemExitAction.h"
#include "zimra/Create.h"
#include "zimra/ISystem.h"
#include "zimra/posix/CSystem.h"

using namespace zimra;
using managertest::utf8;
using posix::CSystem;

namespace {

class Action : public CObject, public virtual IAction {
public:
    explicit Action(std::function<void()> body) : body(std::move(body)) {}
    void run() override { body(); }

private:
    std::function<void()> body;
};

P<IAction> action(std::function<void()> body) { return create<Action>(std::move(body)); }

class Worker : public CObject, public virtual IWorker {
public:
    Worker(int32_t period, std::function<void(Worker&)> body) : period(period), body(std::move(body)) {}
    void work() override { body(*this); }
    int32_t getInterval() override { return period; }
    void attachManager(IWorkerManager*) override {}
    void detachManager(IWorkerManager*) override {}

private:
    int32_t period;
    std::function<void(Worker&)> body;
};

class IdleListener : public CObject, public virtual IWorkLoopListener {
public:
    IdleListener(std::function<void()> body, bool* gone) : body(std::move(body)), gone(gone) {}
    ~IdleListener() override { *gone = true; }
    void onWorkLoopIdle() override { body(); }

private:
    std::function<void()> body;
    bool* gone;
};

class Runnable : public CObject, public virtual IRunnable {
public:
    explicit Runnable(std::function<void()> body) : body(std::move(body)) {}
    void run() override { body(); }

private:
    std::function<void()> body;
};

}  // namespace

TEST(CSystem, RunsActionsFromOtherThreadsOnItsOwnThreadInQueueOrder) {
    P<CSystem> system = create<CSystem>();
    const std::thread::id systemThread = std::this_thread::get_id();
    std::vector<int> order;
    std::atomic<int> offThread{0};

    std::thread producer([&] {
        for (int i = 0; i < 200; ++i) {
            system->queueAction(action([&, i] {
                if (std::this_thread::get_id() != systemThread)
                    ++offThread;
                order.push_back(i);
            }));
        }
        system->queueAction(create<CSystemExitAction>(system));
    });
    system->run();
    producer.join();

    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_EQ(offThread, 0);
    EXPECT_TRUE(system->isExitRequested());
}

TEST(CSystem, RunReturnsAtOnceOnceAnExitWasRequested) {
    P<CSystem> system = create<CSystem>();
    bool ran = false;
    system->queueAction(action([&] { ran = true; }));
    system->requestExit();
    system->run();
    EXPECT_FALSE(ran);  // nothing was pumped
    system->run();      // the request is never cleared
    EXPECT_TRUE(system->isExitRequested());
}

TEST(CSystem, ExitRequestedFromAnotherThreadWakesTheWaitingLoop) {
    P<CSystem> system = create<CSystem>();
    std::atomic<bool> started{false};
    // The first work step tells the other thread that the loop runs; the request then has to wake the wait.
    system->queueAction(action([&] { started = true; }));
    std::thread other([&] {
        while (!started)
            std::this_thread::yield();
        system->requestExit();
    });
    system->run();
    other.join();
    EXPECT_TRUE(system->isExitRequested());
}

TEST(CSystem, AQuitMessageOnTheLoopEndsTheWorkLoop) {
    P<CSystem> system = create<CSystem>();
    system->getEventLoop()->postQuit();
    system->run();
    EXPECT_TRUE(system->isExitRequested());
}

TEST(CSystem, WorkStepRunsActionsQueuedByActionsAndThenTheDelegatesNewestFirst) {
    P<CSystem> system = create<CSystem>();
    system->setTimerEnabled(false);  // no ticks: the steps below are the only ones
    while (system->dispatchPendingMessage()) {
        // earlier tests on this thread may have left wake-up messages on its loop
    }
    std::vector<std::string> log;
    system->getAfterWorkDelegates().add(nullptr, [&] { log.push_back("older delegate"); });
    system->getAfterWorkDelegates().add(nullptr, [&] { log.push_back("newer delegate"); });

    system->work();
    EXPECT_TRUE(log.empty()) << "a step that did nothing calls no delegate";

    system->queueAction(action([&] {
        log.push_back("A");
        system->queueAction(action([&] { log.push_back("B"); }));
    }));
    system->work();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B", "newer delegate", "older delegate"}));
}

TEST(CSystem, WorkersRunFromTheLoopNewestFirstAndMayRemoveThemselves) {
    P<CSystem> system = create<CSystem>();
    std::vector<std::string> log;
    P<Worker> leaver = create<Worker>(20, [&](Worker& self) {
        log.push_back("leaver");
        system->removeWorker(&self);
    });
    int ticks = 0;
    P<Worker> counter = create<Worker>(20, [&](Worker&) {
        log.push_back("counter");
        if (++ticks == 3)
            system->requestExit();
    });
    system->addWorker(counter.get());
    system->addWorker(leaver.get());
    system->run();

    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0], "leaver");
    EXPECT_EQ(log[1], "counter");
    EXPECT_EQ(std::count(log.begin(), log.end(), "leaver"), 1);
    EXPECT_EQ(ticks, 3);
    system->removeWorker(counter.get());
}

TEST(CSystem, TimerPeriodFollowsTheWorkersWithAFloorOf20AndADefaultOf100) {
    const std::pair<int32_t, int32_t> cases[] = {{0, 100}, {1, 20}, {5, 20}, {20, 20}, {250, 250}};
    for (const auto& [interval, period] : cases)
        EXPECT_EQ(CSystem::timerPeriodFor(interval), period) << interval;
}

TEST(CSystem, IdleListenersHearTheEmptyQueueAndOwnedOnesAreHeld) {
    P<CSystem> system = create<CSystem>();
    int idle = 0;
    bool gone = false;
    IdleListener* listener = nullptr;
    {
        P<IdleListener> made = create<IdleListener>(
            [&] {
                if (++idle == 2)
                    system->requestExit();
            },
            &gone);
        listener = made.get();
        system->addOwnedWorkLoopListener(listener);
    }
    EXPECT_FALSE(gone);
    system->queueAction(action([] {}));
    system->run();
    EXPECT_EQ(idle, 2);
    EXPECT_TRUE(system->removeWorkLoopListener(listener));
    EXPECT_TRUE(gone);
}

TEST(CSystem, SubSystemRegistryFindsEnumeratesAndComplains) {
    P<CSystem> system = create<CSystem>();
    const String type("zimra.ITestService");
    try {
        system->getSubSystem(type);
        FAIL() << "expected CNoSuchObjectError";
    } catch (const CNoSuchObjectError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "No sub system of type zimra.ITestService was found.");
    }
    EXPECT_FALSE(system->findSubSystem(type));

    P<CObject> a = create<CObject>();
    P<CObject> b = create<CObject>();
    system->registerSubSystem(type, a);
    system->registerSubSystem(type, b);
    EXPECT_EQ(system->getSubSystem(type).get(), static_cast<IBase*>(a.get()));
    std::vector<IBase*> all;
    for (P<IEnum> e = system->getSubSystems(type); e->hasMoreElements();)
        all.push_back(e->next().get());
    EXPECT_EQ(all, (std::vector<IBase*>{a.get(), b.get()}));

    EXPECT_TRUE(system->unregisterSubSystem(type, a.get()));
    EXPECT_FALSE(system->unregisterSubSystem(type, a.get()));
    EXPECT_EQ(system->getSubSystem(type).get(), static_cast<IBase*>(b.get()));
    EXPECT_FALSE(system->findSubSystem(String("other")));
}

TEST(CSystem, KeepsUserStateAndTellsProcessFacts) {
    P<CSystem> system = create<CSystem>();
    EXPECT_EQ(system->getUserState(), 0);
    system->setUserState(-7);
    EXPECT_EQ(system->getUserState(), -7);
    EXPECT_EQ(system->getProcessId(), static_cast<uint32_t>(getpid()));
    EXPECT_EQ(utf8(system->getLineSeparator()), "\r\n");

    char self[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
    P<CURI> exe = system->getExecutableURI();
    EXPECT_EQ(utf8(exe->getScheme()), "file");
    EXPECT_EQ(utf8(exe->getPath()), self);
}

TEST(CSystem, CreatedThreadsStartOnlyWhenAskedAndJoin) {
    P<CSystem> system = create<CSystem>();
    std::atomic<int> runs{0};
    P<IThread> thread = system->createThread(create<Runnable>([&] { ++runs; }));
    thread->join(0);  // not started: nothing to wait for
    EXPECT_EQ(runs, 0);
    thread->start();
    thread->start();  // once only
    thread->join(0);
    EXPECT_EQ(runs, 1);

    // A runnable that throws ends its thread, not the process.
    P<IThread> failing = system->createThread(create<Runnable>([] { throw CError(String("boom"), String()); }));
    failing->start();
    failing->join(0);
}

TEST(CSystem, AJoinThatRunsOutOfTimeFails) {
    std::atomic<bool> release{false};
    P<IThread> thread = get<ISystem>()->createThread(create<Runnable>([&] {
        while (!release)
            std::this_thread::yield();
    }));
    thread->start();
    EXPECT_THROW(thread->join(1), CError);
    release = true;
    thread->join(0);
}

TEST(CSystem, IsTheFactorysSystemService) {
    P<ISystem> first = get<ISystem>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first.get(), get<ISystem>().get());
    EXPECT_TRUE(dynamic_cast<CSystem*>(first.get()));
}
