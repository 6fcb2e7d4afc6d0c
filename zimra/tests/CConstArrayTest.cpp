// The array of read-only objects: growth, insertion and removal, moves, sorting and its enumerator.
#include <gtest/gtest.h>

#include <string>

#include "zimra/CConstArray.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"
#include "zimra/TSimpleArray.h"

using namespace zimra;

namespace {

class Num : public CObject, public IComparable {
public:
    explicit Num(int value) : value(value) {}
    int32_t compareTo(const IBase* other) const override { return value - checkedCast<Num>(other)->value; }
    int32_t refs() const { return count; }
    int value;
};

class Plain : public CObject {};

// The array's elements as text: their values, '-' for null.
std::string listOf(const IConstArray& array) {
    std::string text;
    for (int32_t i = 0; i < array.getCount(); ++i) {
        const Num* num = cast<Num>(array.get(i).get());
        text += num ? std::to_string(num->value) : "-";
    }
    return text;
}

struct Fixture {
    P<CConstArray> array = create<CConstArray>();
    P<Num> n[5] = {create<Num>(0), create<Num>(1), create<Num>(2), create<Num>(3), create<Num>(4)};
    Fixture& with(std::initializer_list<int> values) {
        for (int v : values)
            array->add(n[v]);
        return *this;
    }
};

}  // namespace

TEST(TSimpleArray, GrowsByItsFixedStep) {
    struct Case {
        int32_t step;
        int32_t appends;
        int32_t capacity;
    };
    const Case cases[] = {{0, 1, 10}, {-5, 11, 20}, {10, 10, 10}, {3, 4, 6}, {3, 7, 9}};
    for (const Case& c : cases) {
        P<TSimpleArray<P<IBase>>> array = create<TSimpleArray<P<IBase>>>(c.step);
        EXPECT_EQ(array->getCapacity(), 0);
        for (int32_t i = 0; i < c.appends; ++i)
            array->append(nullptr);
        EXPECT_EQ(array->getCapacity(), c.capacity) << "step " << c.step << ", " << c.appends << " appends";
    }
}

TEST(CConstArray, InsertsAtPositionsAndBeforeElements) {
    Fixture f;
    f.with({0, 1, 2});
    f.array->insert(-1, f.n[3]);
    EXPECT_EQ(listOf(*f.array), "0123");
    f.array->insert(0, f.n[4]);
    EXPECT_EQ(listOf(*f.array), "40123");

    Fixture other;
    other.array->add(other.n[3]);
    other.array->add(other.n[4]);
    P<CConstArray> target = create<CConstArray>();
    target->add(other.n[0]);
    target->add(other.n[1]);
    target->add(other.n[2]);
    target->insertAll(1, *other.array);
    EXPECT_EQ(listOf(*target), "03412");
    target->insertAll(0, *target);  // from itself
    EXPECT_EQ(listOf(*target), "0341203412");

    Fixture before;
    before.with({0, 1});
    before.array->insertBefore(before.n[1].get(), before.n[2]);
    before.array->insertBefore(before.n[4].get(), before.n[3]);  // absent: appends
    EXPECT_EQ(listOf(*before.array), "0213");
    before.array->insertAllBefore(before.n[2].get(), *other.array->createEnum());
    EXPECT_EQ(listOf(*before.array), "034213");
}

TEST(CConstArray, RemovesFirstOccurrenceAndReleasesAtOnce) {
    Fixture f;
    f.with({1, 2, 1});
    EXPECT_EQ(f.n[1]->refs(), 3);
    EXPECT_TRUE(f.array->remove(f.n[1].get()));
    EXPECT_EQ(listOf(*f.array), "21");
    EXPECT_EQ(f.n[1]->refs(), 2);
    EXPECT_FALSE(f.array->remove(f.n[4].get()));
    f.array->removeAt(0);
    EXPECT_EQ(f.n[2]->refs(), 1);
    f.array->clear();
    EXPECT_EQ(f.n[1]->refs(), 1);
    EXPECT_TRUE(f.array->isEmpty());

    f.with({3, 4});
    f.array->setCount(1);
    EXPECT_EQ(f.n[4]->refs(), 1);
    f.array->setCount(3);
    EXPECT_EQ(listOf(*f.array), "3--");
}

TEST(CConstArray, MovesAndPlacesElements) {
    struct Case {
        int32_t position, index;
        const char* expected;
    };
    const Case cases[] = {{0, 3, "3012"}, {3, 0, "1203"}, {4, 0, "1230"}, {1, 1, "0123"}, {2, 1, "0123"}};
    for (const Case& c : cases) {
        Fixture f;
        f.with({0, 1, 2, 3});
        f.array->move(c.position, c.index);
        EXPECT_EQ(listOf(*f.array), c.expected) << "move(" << c.position << ", " << c.index << ")";
    }
    Fixture f;
    f.with({0, 1, 2});
    f.array->place(0, f.n[2]);
    f.array->place(1, f.n[4]);
    EXPECT_EQ(listOf(*f.array), "2401");
}

TEST(CConstArray, FindsElementsByIdentity) {
    Fixture f;
    f.with({1, 2, 1});
    EXPECT_EQ(f.array->indexOf(f.n[1].get()), 0);
    EXPECT_EQ(f.array->indexOf(1, f.n[1].get()), 2);
    EXPECT_EQ(f.array->indexOf(3, f.n[1].get()), -1);
    EXPECT_FALSE(f.array->contains(create<Num>(1).get()));
}

TEST(CConstArray, SortsThroughComparableWithNullsAtTheLowEnd) {
    Fixture f;
    f.with({3, 1});
    f.array->add(nullptr);
    f.array->add(f.n[4]);
    f.array->add(f.n[0]);
    f.array->sort(true);
    EXPECT_EQ(listOf(*f.array), "-0134");
    f.array->sort(false);
    EXPECT_EQ(listOf(*f.array), "4310-");
    f.array->sortBy(
        [](const PC<IBase>* a, const PC<IBase>* b, void* user) -> int32_t {
            ++*static_cast<int*>(user);
            const Num* x = cast<Num>(a->get());
            const Num* y = cast<Num>(b->get());
            return (x ? x->value % 2 : -1) - (y ? y->value % 2 : -1);
        },
        &f.n[0]->value);
    EXPECT_GT(f.n[0]->value, 0);
    EXPECT_EQ(listOf(*f.array).substr(0, 1), "-");

    f.array->add(create<Plain>());
    EXPECT_THROW(f.array->sort(true), CCastError);
}

TEST(CConstArray, EnumeratorIsALiveViewThatEndsWithAnError) {
    Fixture f;
    f.with({0, 1});
    P<IConstEnum> e = f.array->createEnum();
    EXPECT_EQ(e->getCount(), 2);
    EXPECT_EQ(e->nextConst().get(), f.n[0].get());
    f.array->add(f.n[2]);
    EXPECT_EQ(e->getCount(), 3);
    EXPECT_EQ(e->nextConst().get(), f.n[1].get());
    EXPECT_EQ(e->nextConst().get(), f.n[2].get());
    EXPECT_FALSE(e->hasMoreElements());
    EXPECT_THROW(e->nextConst(), CEndOfEnumError);
    e->reset();
    EXPECT_TRUE(e->hasMoreElements());

    // The enumerator keeps the elements alive after the array is gone.
    f.array.reset();
    EXPECT_EQ(f.n[2]->refs(), 2);
    e.reset();
    EXPECT_EQ(f.n[2]->refs(), 1);
}

TEST(CConstArray, TrimGivesBackSpareSlots) {
    Fixture f;
    f.with({0, 1, 2});
    f.array->trim();
    f.array->add(f.n[3]);
    EXPECT_EQ(listOf(*f.array), "0123");
}

TEST(CConstArray, AddsAndRemovesAllOfAnotherArray) {
    Fixture f;
    f.with({0, 1, 2, 1});
    Fixture other;
    other.array->add(f.n[3]);
    other.array->add(f.n[1]);
    f.array->addAll(*other.array);
    EXPECT_EQ(listOf(*f.array), "012131");
    f.array->removeAll(*other.array);  // the first 1 and the first 3 only
    EXPECT_EQ(listOf(*f.array), "0211");
    f.array->removeAll(*f.array);
    EXPECT_TRUE(f.array->isEmpty());
    EXPECT_EQ(f.n[1]->refs(), 2);  // the fixture's own and other's
}

TEST(CConstArray, EnumeratorThatFailsHalfWayLeavesTheArrayUnchanged) {
    Fixture source;
    source.with({3, 4});
    P<IConstEnum> used = source.array->createEnum();
    used->nextConst();  // its count still says 2, but only one element is left
    Fixture f;
    f.with({0, 1, 2});
    EXPECT_THROW(f.array->insertAll(1, *used), CEndOfEnumError);
    EXPECT_EQ(listOf(*f.array), "012");
}
