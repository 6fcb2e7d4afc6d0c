// Threads of the thread manager and signals: joining with and without time-outs, priorities, thread ids,
// the main thread, escaping exceptions, the thread's own reference, and ordering and shut-down under load.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CThreadLocalStorage.h"
#include "zimra/Create.h"
#include "zimra/ISignalFactory.h"
#include "zimra/IThreadManager.h"
#include "zimra/posix/CThreadImpl.h"

using namespace zimra;

namespace {

P<IThreadManager> threads() { return CGlobalObjFactory::get<IThreadManager>(); }

// A thread function over a std::function, kept alive by the thread it runs on.
class Body : public CObject {
public:
    explicit Body(std::function<void()> code) : code(std::move(code)) {}
    static void enter(void* self) { static_cast<Body*>(self)->code(); }
    ~Body() override {
        if (destroyed)
            *destroyed = true;
    }
    std::function<void()> code;
    std::atomic<bool>* destroyed = nullptr;
};

P<IThread> run(std::function<void()> code, std::atomic<bool>* destroyed = nullptr) {
    P<Body> body = create<Body>(std::move(code));
    body->destroyed = destroyed;
    ThreadFunction function;
    function.keepAlive = PFrail<IBase>(body.get(), true);
    function.entry = &Body::enter;
    function.context = body.get();
    return threads()->createThread(function);
}

class Counted : public CObject {
public:
    explicit Counted(std::atomic<int>& alive) : alive(alive) { ++alive; }
    ~Counted() override { --alive; }
    std::atomic<int>& alive;
};

}  // namespace

TEST(CSignalImpl, ManualSignalsStaySetAutomaticOnesLetOneWaiterThrough) {
    P<ISignal> manual = createSignal(true, false);
    EXPECT_FALSE(manual->isSet());
    const auto began = std::chrono::steady_clock::now();
    EXPECT_FALSE(manual->wait(0));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(100));
    manual->set();
    EXPECT_TRUE(manual->wait(0));
    EXPECT_TRUE(manual->isSet());
    manual->reset();
    EXPECT_FALSE(manual->isSet());

    P<ISignal> automatic = createSignal(false, true);
    EXPECT_TRUE(automatic->wait(0));
    EXPECT_FALSE(automatic->isSet());

    // Of two waiters on an automatic signal, one set releases exactly one.
    std::atomic<int> released{0};
    P<IThread> a = run([&] { released += automatic->wait(400) ? 1 : 0; });
    P<IThread> b = run([&] { released += automatic->wait(400) ? 1 : 0; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    automatic->set();
    a->join(0);
    b->join(0);
    EXPECT_EQ(released, 1);

    // -1 waits without limit until another thread sets it.
    P<ISignal> late = createSignal(true, false);
    P<IThread> setter = run([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        late->set();
    });
    EXPECT_TRUE(late->wait(-1));
    setter->join(0);
}

TEST(CThreadImpl, RunsAtOnceAndJoinsWithAndWithoutTimeOut) {
    P<ISignal> release = createSignal(true, false);
    std::atomic<bool> ran{false};
    P<IThread> thread = run([&] {
        release->wait(-1);
        ran = true;
    });
    try {
        thread->join(50);
        FAIL() << "join returned before the thread ended";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage(), "timeout for thread join reached");
    }
    thread->start();  // started already: nothing
    release->set();
    thread->join(0);
    EXPECT_TRUE(ran);
    thread->join(0);  // ended: at once
    thread->join(10);
}

TEST(CThreadImpl, IdsAndTheMainThread) {
    EXPECT_TRUE(threads()->isMainThread());
    std::atomic<uint64_t> inside{0};
    std::atomic<bool> mainInside{true};
    P<IThread> thread = run([&] {
        inside = threads()->getCurrentThreadId();
        mainInside = threads()->isMainThread();
    });
    thread->join(0);
    EXPECT_EQ(thread->getThreadId(), inside.load());
    EXPECT_NE(inside.load(), threads()->getCurrentThreadId());
    EXPECT_FALSE(mainInside);
}

TEST(CThreadImpl, PrioritiesFollowTheLevelsAndUnknownLevelsAreNormal) {
    P<ISignal> release = createSignal(true, false);
    P<IThread> thread = run([&] { release->wait(-1); });
    const id_t id = static_cast<id_t>(thread->getThreadId());
    const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    EXPECT_TRUE(thread->setPriority(1));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id), std::min(19, base + 10));
    EXPECT_TRUE(thread->setPriority(9));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id), base);
    EXPECT_TRUE(thread->setPriority(0));
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id), std::min(19, base + 19));
    // Above normal: granted to root, refused to others without an error.
    const bool raised = thread->setPriority(5);
    EXPECT_EQ(::getpriority(PRIO_PROCESS, id), raised ? std::max(-20, base - 10) : base);
    release->set();
    thread->join(0);
    EXPECT_EQ(posix::CThreadImpl::niceOffsetOf(-3), 0);
    EXPECT_EQ(posix::CThreadImpl::niceOffsetOf(6), -20);
}

TEST(CThreadImpl, AnEscapingExceptionEndsOnlyItsThreadAndJoinersReturn) {
    P<IThread> failing = run([] { throw CError(String("boom"), String()); });
    failing->join(0);
    P<IThread> alien = run([] { throw 42; });
    alien->join(5000);
}

TEST(CThreadImpl, TheRunningThreadKeepsItsObjectAndReleasesItsThreadLocalsBeforeJoin) {
    std::atomic<int> alive{0};
    std::atomic<bool> bodyDestroyed{false};
    P<ISignal> release = createSignal(true, false);
    P<CThreadLocalStorage> local = create<CThreadLocalStorage>();
    P<ISignal> holding = createSignal(true, false);
    {
        P<IThread> thread = run(
            [&] {
                local->setObject(create<Counted>(alive).get());
                holding->set();
                release->wait(-1);
            },
            &bodyDestroyed);
        // The caller lets go while the thread runs.
    }
    EXPECT_TRUE(holding->wait(20000));
    EXPECT_FALSE(bodyDestroyed);
    EXPECT_EQ(alive, 1);
    P<IThread> joinable = run([&] { local->setObject(create<Counted>(alive).get()); });
    joinable->join(0);
    EXPECT_EQ(alive, 1);  // the joined thread's value is gone, the other thread's still there
    release->set();
    for (int i = 0; i < 10000 && !bodyDestroyed; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(bodyDestroyed);
    EXPECT_EQ(alive, 0);
}

TEST(CThreadImpl, ManyThreadsHandOnInOrderAndAllEndUnderLoad) {
    // A chain of 64 threads: each waits for its predecessor's signal, records its place and passes on.
    constexpr int kCount = 64;
    std::vector<P<ISignal>> signals;
    for (int i = 0; i <= kCount; ++i)
        signals.push_back(createSignal(true, false));
    std::vector<int> order;
    std::mutex orderMutex;
    std::vector<P<IThread>> chain;
    for (int i = kCount - 1; i >= 0; --i) {
        chain.push_back(run([&, i] {
            signals[i]->wait(-1);
            {
                std::lock_guard<std::mutex> lock(orderMutex);
                order.push_back(i);
            }
            signals[i + 1]->set();
        }));
    }
    // Meanwhile other threads keep the processor busy.
    std::atomic<bool> stop{false};
    std::vector<P<IThread>> load;
    for (int i = 0; i < 8; ++i)
        load.push_back(run([&] {
            while (!stop)
                threads()->yield(false);
        }));
    signals[0]->set();
    ASSERT_TRUE(signals[kCount]->wait(20000));
    stop = true;
    for (const P<IThread>& thread : chain)
        thread->join(0);
    for (const P<IThread>& thread : load)
        thread->join(0);
    ASSERT_EQ(order.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(order[i], i);
}
