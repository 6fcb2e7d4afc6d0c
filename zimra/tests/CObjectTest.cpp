// Reference counting, the strong, const and frail pointers, create<T> and the scoped lock.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"

using namespace zimra;

namespace {

class IProbe : public virtual IBase {
public:
    virtual int value() const = 0;
};

// Counts its destructions into a caller's variable and exposes its reference count.
class Probe : public CObject, public IProbe {
public:
    explicit Probe(int* destroyed = nullptr) : destroyed(destroyed) {}
    ~Probe() override {
        if (destroyed)
            ++*destroyed;
    }
    int value() const override { return 7; }
    int32_t refs() const { return count; }

    P<Probe> next;  // lets one probe own another

private:
    int* destroyed;
};

// Takes and drops a strong pointer to itself while being destroyed.
class SelfReferencingInDestructor : public CObject {
public:
    explicit SelfReferencingInDestructor(int* destroyed) : destroyed(destroyed) {}
    ~SelfReferencingInDestructor() override {
        P<IBase> self(static_cast<IBase*>(this));
        ++*destroyed;
    }

private:
    int* destroyed;
};

class ThrowingConstructor : public CObject {
public:
    explicit ThrowingConstructor(int* constructed) {
        ++*constructed;
        throw std::runtime_error("refused");
    }
};

}  // namespace

static_assert(sizeof(P<IBase>) == sizeof(void*));
static_assert(sizeof(PC<IBase>) == sizeof(void*));

TEST(CObject, CountsStrongPointersAndIsDestroyedOnceWithTheLast) {
    int destroyed = 0;
    P<Probe> first = create<Probe>(&destroyed);
    EXPECT_EQ(first->refs(), 1);
    {
        P<Probe> second = first;
        EXPECT_EQ(first->refs(), 2);
        P<IProbe> asInterface = second;
        PC<IBase> asConstBase = asInterface;
        EXPECT_EQ(first->refs(), 4);
        EXPECT_EQ(asInterface->value(), 7);
    }
    EXPECT_EQ(first->refs(), 1);
    first.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(CObject, ReferencesTakenByItsDestructorDoNotDestroyItAgain) {
    int destroyed = 0;
    create<SelfReferencingInDestructor>(&destroyed);
    EXPECT_EQ(destroyed, 1);
}

TEST(CObject, CopyStartsWithItsOwnSingleReference) {
    int destroyed = 0;
    P<Probe> original = create<Probe>(&destroyed);
    P<Probe> a = original, b = original;
    ASSERT_EQ(original->refs(), 3);
    Probe* copy = new Probe(*original);
    EXPECT_EQ(copy->refs(), 1);
    copy->release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(original->refs(), 3);
}

TEST(CObject, ConcurrentCopiesKeepTheCountExact) {
    int destroyed = 0;
    P<Probe> shared = create<Probe>(&destroyed);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shared] {
            for (int i = 0; i < 20000; ++i) {
                P<IBase> copy = shared;
                P<IBase> other = copy;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(shared->refs(), 1);
    EXPECT_EQ(destroyed, 0);
    shared.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(CObject, ConstructorThatThrowsInCreateLeavesNoObject) {
    int constructed = 0;
    EXPECT_THROW(create<ThrowingConstructor>(&constructed), std::runtime_error);
    EXPECT_EQ(constructed, 1);
}

TEST(P, AssigningToItselfKeepsTheObjectAndItsCount) {
    int destroyed = 0;
    P<Probe> p = create<Probe>(&destroyed);
    P<Probe>& alias = p;
    p = alias;
    EXPECT_EQ(p->refs(), 1);
    p = std::move(alias);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->refs(), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(P, MoveAssignmentFromAPointerOwnedByTheOldObjectIsSafe) {
    int destroyed = 0;
    P<Probe> head = create<Probe>(&destroyed);
    head->next = create<Probe>(&destroyed);
    Probe* second = head->next.get();
    // The old head owns the source: it must be read before the old head is released.
    head = std::move(head->next);
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(head.get(), second);
    EXPECT_EQ(head->refs(), 1);

    head->next = create<Probe>(&destroyed);
    head = head->next;  // the copying form, same situation
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(head->refs(), 1);
}

TEST(P, MoveAndSwapLeaveCountsUnchanged) {
    P<Probe> a = create<Probe>(), b = create<Probe>();
    Probe* rawA = a.get();
    P<IProbe> moved = std::move(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(rawA->refs(), 1);
    b.swap(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->refs(), 1);
    EXPECT_EQ(rawA->refs(), 1);
}

TEST(PFrail, OwnsItsObjectOnlyWhenFlagged) {
    int destroyed = 0;
    P<Probe> probe = create<Probe>(&destroyed);

    PFrail<IBase> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(empty.isOwning());

    {
        PFrail<Probe> weak(probe.get(), false);
        PFrail<Probe> weakCopy = weak;
        EXPECT_EQ(probe->refs(), 1);
    }
    EXPECT_EQ(probe->refs(), 1);

    PFrail<Probe> strong(probe.get(), true);
    EXPECT_EQ(probe->refs(), 2);
    PFrail<IBase> strongCopy = strong;
    EXPECT_EQ(probe->refs(), 3);
    strongCopy = strongCopy;
    EXPECT_EQ(probe->refs(), 3);
    strongCopy = PFrail<IBase>(probe.get(), false);
    EXPECT_EQ(probe->refs(), 2);
    EXPECT_FALSE(strongCopy.isOwning());

    strong.reset();
    EXPECT_FALSE(strong);
    EXPECT_TRUE(strong.isOwning());
    EXPECT_EQ(probe->refs(), 1);
    probe.reset();
    EXPECT_EQ(destroyed, 1);
}

namespace {

class CountingMutex : public CObject, public IMutex {
public:
    void lock() override { ++depth; }
    void unlock() override { --depth; }
    bool tryLock(int32_t) override { return true; }
    int32_t refs() const { return count; }
    int depth = 0;
};

}  // namespace

TEST(CScopedLock, LocksForItsScopeAndKeepsTheMutexAlive) {
    P<CountingMutex> mutex = create<CountingMutex>();
    {
        CScopedLock outer(mutex);
        CScopedLock inner(mutex);
        EXPECT_EQ(mutex->depth, 2);
        EXPECT_EQ(mutex->refs(), 3);
    }
    EXPECT_EQ(mutex->depth, 0);
    EXPECT_EQ(mutex->refs(), 1);
}
