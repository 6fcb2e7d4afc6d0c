// Thread-local variables and the manager behind them: per-thread cells, index reuse, release of objects.
#include <gtest/gtest.h>

#include <thread>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CThreadLocalStorage.h"
#include "zimra/CThreadLocalStorageManager.h"
#include "zimra/Create.h"

using namespace zimra;

namespace {

class Tracked : public CObject {
public:
    int32_t refs() const { return count; }
};

template <class F>
void onOtherThread(F f) {
    std::thread(f).join();
}

}  // namespace

TEST(CThreadLocalStorage, KeepsIndependentValuesPerThreadAndPerVariable) {
    P<CThreadLocalStorage> first = create<CThreadLocalStorage>();
    P<CThreadLocalStorage> second = create<CThreadLocalStorage>();
    EXPECT_NE(first->getSlot(), second->getSlot());
    first->setValue(11);
    second->setValue(22);
    onOtherThread([&] {
        EXPECT_EQ(first->getValue(), 0);
        EXPECT_EQ(first->getObject(), nullptr);
        first->setValue(33);
        EXPECT_EQ(first->getValue(), 33);
    });
    EXPECT_EQ(first->getValue(), 11);
    EXPECT_EQ(second->getValue(), 22);
}

TEST(CThreadLocalStorage, StoringTheSameObjectAgainKeepsItsCountAndNullReleasesIt) {
    P<CThreadLocalStorage> storage = create<CThreadLocalStorage>();
    P<Tracked> object = create<Tracked>();
    storage->setObject(object.get());
    EXPECT_EQ(object->refs(), 2);
    storage->setObject(object.get());
    EXPECT_EQ(object->refs(), 2);
    EXPECT_EQ(storage->getObject(), object.get());
    EXPECT_EQ(object->refs(), 2);
    storage->setObject(nullptr);
    EXPECT_EQ(object->refs(), 1);
}

TEST(CThreadLocalStorage, DestroyingAVariableReleasesItsObjectsOnEveryThreadAndFreesItsSlot) {
    P<Tracked> mine = create<Tracked>(), theirs = create<Tracked>();
    P<CThreadLocalStorage> storage = create<CThreadLocalStorage>();
    const int32_t slot = storage->getSlot();
    storage->setObject(mine.get());
    storage->setValue(5);
    onOtherThread([&] { storage->setObject(theirs.get()); });
    EXPECT_EQ(theirs->refs(), 2);
    storage.reset();
    EXPECT_EQ(mine->refs(), 1);
    EXPECT_EQ(theirs->refs(), 1);

    P<CThreadLocalStorage> next = create<CThreadLocalStorage>();
    EXPECT_EQ(next->getSlot(), slot);
    EXPECT_EQ(next->getValue(), 0);
    EXPECT_EQ(next->getObject(), nullptr);
}

TEST(CThreadLocalStorageManager, FreedIndexesComeBackOnlyFromTheTop) {
    P<CThreadLocalStorageManager> manager = create<CThreadLocalStorageManager>();
    EXPECT_EQ(manager->allocateIndex(), 0);
    EXPECT_EQ(manager->allocateIndex(), 1);
    EXPECT_EQ(manager->allocateIndex(), 2);
    manager->freeIndex(1);
    EXPECT_EQ(manager->allocateIndex(), 3);  // 1 stays marked while 2 and 3 are in use
    manager->freeIndex(3);
    manager->freeIndex(2);  // the count drops over 2 and the marked 1
    EXPECT_EQ(manager->allocateIndex(), 1);
    manager->freeIndex(1);
    EXPECT_EQ(manager->allocateIndex(), 1);
    EXPECT_EQ(manager->allocateIndex(), 2);
}

TEST(CThreadLocalStorageManager, ValuesBeyondTheThreadsCellsReadAsEmpty) {
    P<CThreadLocalStorageManager> manager = create<CThreadLocalStorageManager>();
    for (int i = 0; i < 8; ++i)
        manager->allocateIndex();
    EXPECT_EQ(manager->getValue(5), 0);
    manager->setValue(5, 55);
    EXPECT_EQ(manager->getValue(7), 0);
    manager->allocateIndex();
    manager->allocateIndex();
    manager->setValue(9, 99);  // grows the record, keeping what it held
    EXPECT_EQ(manager->getValue(5), 55);
    EXPECT_EQ(manager->getValue(9), 99);
}

TEST(CThreadLocalStorageManager, EndedThreadsGiveBackTheirObjects) {
    P<CThreadLocalStorageManager> manager = create<CThreadLocalStorageManager>();
    const int32_t index = manager->allocateIndex();
    P<Tracked> object = create<Tracked>();

    // A thread that ends without telling the manager keeps its record until someone names it.
    uint64_t threadId = 0;
    onOtherThread([&] {
        manager->setObject(index, object.get());
        threadId = get<IThreadManager>()->getCurrentThreadId();
    });
    EXPECT_EQ(object->refs(), 2);
    manager->threadEnded(threadId);
    EXPECT_EQ(object->refs(), 1);

    // A thread that reports its own end starts afresh if it uses the manager again.
    onOtherThread([&] {
        manager->setObject(index, object.get());
        manager->setValue(index, 4);
        manager->threadEnded();
        EXPECT_EQ(object->refs(), 1);
        EXPECT_EQ(manager->getValue(index), 0);
        EXPECT_EQ(manager->getObject(index), nullptr);
    });
}

TEST(CThreadLocalStorageManager, DestructionReleasesTheObjectsOfAllThreads) {
    P<CThreadLocalStorageManager> manager = create<CThreadLocalStorageManager>();
    const int32_t index = manager->allocateIndex();
    P<Tracked> object = create<Tracked>();
    manager->setObject(index, object.get());
    onOtherThread([&] { manager->setObject(index, object.get()); });
    EXPECT_EQ(object->refs(), 3);
    manager.reset();
    EXPECT_EQ(object->refs(), 1);
}
