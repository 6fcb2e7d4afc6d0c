// The global object factory: one object per key, creation under concurrency, failures, newest-first teardown.
#include <gtest/gtest.h>

#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/IThreadManager.h"
#include "zimra/ITimeManager.h"

using namespace zimra;

namespace {

// Records its destruction in a shared log.
class Named : public CObject {
public:
    Named(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    ~Named() override { log->push_back(name); }
    std::string name;

private:
    std::vector<std::string>* log;
};

// Each test gets its own factory, so the process-wide one and the singletons of other tests stay untouched.
class FactoryTest : public ::testing::Test {
protected:
    std::vector<std::string> destroyed;  // outlives the factory, whose teardown writes into it
    P<CGlobalObjFactory> factory = create<CGlobalObjFactory>();

    static inline std::vector<std::string>* log = nullptr;
    static inline int creatorCalls = 0;
    static inline CGlobalObjFactory* current = nullptr;
    static inline int keyA = 0, keyB = 0, keyC = 0;

    void SetUp() override {
        log = &destroyed;
        creatorCalls = 0;
        current = factory.get();
    }

    template <const char* Name>
    static P<Named>& makeNamed(P<Named>& out) {
        ++creatorCalls;
        out = create<Named>(Name, log);
        return out;
    }

    static inline const char kA[] = "A";
    static inline const char kB[] = "B";
    static inline const char kC[] = "C";

    // B's creator needs C first.
    static P<Named>& makeBWithC(P<Named>& out) {
        current->getOrCreate<Named>(&keyC, &makeNamed<kC>);
        return makeNamed<kB>(out);
    }
};

}  // namespace

TEST_F(FactoryTest, OneKeyGivesOneObjectAndTwoKeysTwo) {
    P<Named>& first = factory->getOrCreate<Named>(&keyA, &makeNamed<kA>);
    P<Named>& again = factory->getOrCreate<Named>(&keyA, &makeNamed<kA>);
    P<Named>& other = factory->getOrCreate<Named>(&keyB, &makeNamed<kB>);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.get(), again.get());
    EXPECT_NE(first.get(), other.get());
    EXPECT_EQ(creatorCalls, 2);
}

TEST_F(FactoryTest, ConcurrentFirstRequestsRunTheCreatorOnce) {
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<P<Named>*> cells(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            cells[t] = &factory->getOrCreate<Named>(&keyA, &makeNamed<kA>);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(creatorCalls, 1);
    for (P<Named>* cell : cells)
        EXPECT_EQ(cell, cells[0]);
}

TEST_F(FactoryTest, ThrowingCreatorRegistersNothingAndRunsAgainNextTime) {
    static bool fail;
    fail = true;
    auto creator = [](P<Named>& out) -> P<Named>& {
        ++creatorCalls;
        if (fail)
            throw std::runtime_error("not now");
        out = create<Named>("late", log);
        return out;
    };
    EXPECT_THROW(factory->getOrCreate<Named>(&keyA, creator), std::runtime_error);
    fail = false;
    EXPECT_TRUE(factory->getOrCreate<Named>(&keyA, creator));
    EXPECT_EQ(creatorCalls, 2);
}

TEST_F(FactoryTest, CreatorThatGivesNullIsNeverAskedAgain) {
    auto creator = [](P<Named>& out) -> P<Named>& {
        ++creatorCalls;
        return out;
    };
    EXPECT_FALSE(factory->getOrCreate<Named>(&keyA, creator));
    EXPECT_FALSE(factory->getOrCreate<Named>(&keyA, creator));
    EXPECT_EQ(creatorCalls, 1);
}

TEST_F(FactoryTest, DestroysNewestFirstWithNestedCreationsOlder) {
    factory->getOrCreate<Named>(&keyA, &makeNamed<kA>);
    factory->getOrCreate<Named>(&keyB, &makeBWithC);  // registers C, then B
    factory->destroyAll();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"B", "C", "A"}));

    // The factory stays usable: the next request creates the object anew.
    EXPECT_EQ(factory->getOrCreate<Named>(&keyA, &makeNamed<kA>)->name, "A");
    EXPECT_EQ(creatorCalls, 4);
    factory.reset();
    EXPECT_EQ(destroyed.back(), "A");
}

TEST_F(FactoryTest, ObjectKeptByACallerOutlivesTheRegistry) {
    P<Named> kept = factory->getOrCreate<Named>(&keyA, &makeNamed<kA>);
    factory->destroyAll();
    EXPECT_TRUE(destroyed.empty());
    kept.reset();
    EXPECT_EQ(destroyed, std::vector<std::string>{"A"});
}

TEST(CGlobalObjFactory, AccessorsReachTheProcessWideServices) {
    P<CGlobalObjFactory>& factory = CGlobalObjFactory::getInstance();
    ASSERT_TRUE(factory);
    EXPECT_EQ(&factory, &CGlobalObjFactory::getInstance());

    IThreadManager* threads = get<IThreadManager>().get();
    ASSERT_NE(threads, nullptr);
    EXPECT_EQ(threads, CGlobalObjFactory::get<IThreadManager>().get());
    EXPECT_EQ(threads->getCurrentThreadId(), static_cast<uint64_t>(::gettid()));
    uint64_t otherId = 0;
    std::thread([&] { otherId = get<IThreadManager>()->getCurrentThreadId(); }).join();
    EXPECT_NE(otherId, threads->getCurrentThreadId());

    ITimeManager* time = get<ITimeManager>().get();
    ASSERT_NE(time, nullptr);
    // Microseconds since 1900: the Unix clock shifted by 70 years.
    const int64_t unixSeconds = ::time(nullptr);
    EXPECT_NEAR(static_cast<double>(time->nowMillis() / 1000 - 2208988800LL), static_cast<double>(unixSeconds), 5.0);
    STimeFields local;
    time->getLocalTime(local);
    EXPECT_GE(local.year, 2024);
    EXPECT_TRUE(local.month >= 1 && local.month <= 12);
    EXPECT_TRUE(local.dayOfWeek >= 0 && local.dayOfWeek <= 6);
}
