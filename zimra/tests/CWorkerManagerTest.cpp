// Worker managers: the common period, nested managers hearing of changes, and safe removal during work.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zimra/CWorkerManager.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

class Worker : public CObject, public virtual IWorker {
public:
    Worker(std::string id, int32_t period, std::vector<std::string>* log) : id(std::move(id)), period(period), log(log) {}

    void work() override {
        log->push_back(id);
        if (leaveDuringWork)
            leaveDuringWork->removeWorker(this);
    }
    int32_t getInterval() override { return period; }
    void attachManager(IWorkerManager*) override { log->push_back(id + " attached"); }
    void detachManager(IWorkerManager*) override { log->push_back(id + " detached"); }

    IWorkerManager* leaveDuringWork = nullptr;

private:
    std::string id;
    int32_t period;
    std::vector<std::string>* log;
};

class CountingManager : public CWorkerManager {
public:
    void updateInterval(IWorker* worker) override {
        ++updates;
        CWorkerManager::updateInterval(worker);
    }
    int updates = 0;
};

}  // namespace

TEST(CWorkerManager, PeriodIsTheCommonDivisorAndAnyPeriodBelowTwoMeansEveryStep) {
    std::vector<std::string> log;
    const struct {
        std::vector<int32_t> periods;
        int32_t interval;
    } cases[] = {
        {{}, 0},
        {{0, 0}, 0},
        {{100, 0, 250}, 50},
        {{100, 0, 250, 1}, 1},
        {{100, 250, -4}, 1},
        {{-2147483647 - 1, 100}, 1},
        {{7, 13}, 1},
        {{40}, 40},
    };
    for (const auto& c : cases) {
        P<CWorkerManager> manager = create<CWorkerManager>();
        for (int32_t period : c.periods)
            manager->addOwnedWorker(create<Worker>("w", period, &log).get());
        EXPECT_EQ(manager->getInterval(), c.interval);
    }
}

TEST(CWorkerManager, NestedManagersHearOfEveryChange) {
    std::vector<std::string> log;
    P<CountingManager> outer = create<CountingManager>();
    P<CWorkerManager> inner = create<CWorkerManager>();
    outer->addWorker(inner.get());
    P<Worker> only = create<Worker>("w", 30, &log);
    inner->addWorker(only.get());
    EXPECT_EQ(inner->getInterval(), 30);
    EXPECT_EQ(outer->getInterval(), 30);
    const int before = outer->updates;

    inner->removeWorker(only.get());
    EXPECT_EQ(inner->getInterval(), 0);
    EXPECT_EQ(outer->getInterval(), 0);
    EXPECT_GT(outer->updates, before);
    EXPECT_EQ(log, (std::vector<std::string>{"w attached", "w detached"}));
    outer->removeWorker(inner.get());
}

TEST(CWorkerManager, AWorkerLeavingDuringWorkSkipsNobody) {
    std::vector<std::string> log;
    P<CWorkerManager> manager = create<CWorkerManager>();
    P<Worker> a = create<Worker>("a", 10, &log);
    P<Worker> b = create<Worker>("b", 10, &log);
    P<Worker> c = create<Worker>("c", 10, &log);
    manager->addWorker(a.get());
    manager->addOwnedWorker(b.get());
    manager->addWorker(c.get());
    b->leaveDuringWork = manager.get();
    log.clear();

    manager->work();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "b", "b detached", "a"}));
    log.clear();
    manager->work();
    EXPECT_EQ(log, (std::vector<std::string>{"c", "a"}));

    // Dropping the manager tells the remaining workers, newest first.
    log.clear();
    manager = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"c detached", "a detached"}));
}
