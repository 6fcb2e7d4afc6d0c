// The array of objects: growth, insertion from arrays and enumerators, removal, moves, sorting, enumerators.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zimra/CArray.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/Create.h"
#include "zimra/String.h"

using namespace zimra;

namespace {

class Letter : public CObject {
public:
    explicit Letter(char name) : name(name) {}
    int32_t refs() const { return count; }
    char name;
};

// An enumerator over given letters that may hide its count (-1).
class LetterEnum : public CObject, public IEnum {
public:
    LetterEnum(std::vector<P<Letter>> items, bool countKnown) : items(std::move(items)), countKnown(countKnown) {}
    bool hasMoreElements() override { return index < items.size(); }
    int32_t getCount() override { return countKnown ? static_cast<int32_t>(items.size()) : -1; }
    P<IBase> next() override {
        if (index >= items.size())
            throw CEndOfEnumError(this);
        return items[index++];
    }
    PC<IBase> nextConst() override { return next(); }
    void reset() override { index = 0; }

private:
    std::vector<P<Letter>> items;
    size_t index = 0;
    bool countKnown;
};

// The letters a..e, shared by the arrays of one test.
struct Letters {
    P<Letter> at[5] = {create<Letter>('a'), create<Letter>('b'), create<Letter>('c'), create<Letter>('d'),
                       create<Letter>('e')};
    const P<Letter>& operator[](char name) const { return at[name - 'a']; }

    // A new array holding the named letters ('-' for null).
    P<CArray> array(const std::string& names, int32_t step = 10) const {
        P<CArray> result = create<CArray>(step);
        for (char name : names)
            result->add(name == '-' ? P<IBase>() : P<IBase>((*this)[name]));
        return result;
    }
};

std::string namesOf(const IArray& array) {
    std::string names;
    for (int32_t i = 0; i < array.getCount(); ++i) {
        const Letter* letter = dynamic_cast<const Letter*>(array.get(i));
        names += letter ? letter->name : '-';
    }
    return names;
}

std::string drain(IConstEnum& e) {
    std::string names;
    while (e.hasMoreElements())
        names += dynamic_cast<const Letter*>(e.nextConst().get())->name;
    return names;
}

}  // namespace

TEST(CArray, GrowsByItsStepAndTrimsToItsCount) {
    struct Case {
        int32_t step, adds, capacity;
    };
    const Case cases[] = {{0, 1, 10}, {0, 11, 20}, {-5, 11, 20}, {3, 4, 6}, {3, 7, 9}};
    for (const Case& c : cases) {
        P<CArray> array = create<CArray>(c.step);
        EXPECT_EQ(array->getCapacity(), 0);
        for (int32_t i = 0; i < c.adds; ++i)
            array->add(nullptr);
        EXPECT_EQ(array->getCapacity(), c.capacity) << "step " << c.step << ", " << c.adds << " adds";
        array->trimToSize();
        EXPECT_EQ(array->getCapacity(), c.adds);
    }
}

TEST(CArray, InsertsSingleElementsAndWholeSources) {
    Letters l;
    auto de = [&] { return l.array("de"); };
    auto deEnum = [&](bool countKnown) {
        return create<LetterEnum>(std::vector<P<Letter>>{l['d'], l['e']}, countKnown);
    };
    struct Case {
        const char* operation;
        std::function<void(CArray&)> run;
        const char* expected;
    };
    const Case cases[] = {
        {"insert(-1, d)", [&](CArray& a) { a.insert(-1, l['d']); }, "abcd"},
        {"insertAll(1, [d, e])", [&](CArray& a) { a.insertAll(1, *de()); }, "adebc"},
        {"insertAll(1, enum)", [&](CArray& a) { a.insertAll(1, *deEnum(true)); }, "adebc"},
        {"insertAll(3, uncounted enum)", [&](CArray& a) { a.insertAll(3, *deEnum(false)); }, "abcde"},
        {"insertAll(0, itself)", [&](CArray& a) { a.insertAll(0, a); }, "abcabc"},
        {"addAll(itself)", [&](CArray& a) { a.addAll(a); }, "abcabc"},
        {"addAll(own enum)", [&](CArray& a) { a.addAll(*a.createEnum()); }, "abcabc"},
        {"insertBefore(b, d)", [&](CArray& a) { a.insertBefore(l['b'].get(), l['d']); }, "adbc"},
        {"insertBefore(absent, d)", [&](CArray& a) { a.insertBefore(l['e'].get(), l['d']); }, "abcd"},
        {"insertAllBefore(c, [d, e])", [&](CArray& a) { a.insertAllBefore(l['c'].get(), *de()); }, "abdec"},
        {"insertAllBefore(absent, enum)", [&](CArray& a) { a.insertAllBefore(nullptr, *deEnum(true)); },
         "abcde"},
    };
    for (const Case& c : cases) {
        P<CArray> array = l.array("abc");
        c.run(*array);
        EXPECT_EQ(namesOf(*array), c.expected) << c.operation;
    }
}

TEST(CArray, EnumeratorThatFailsHalfWayLeavesTheArrayUnchanged) {
    Letters l;
    P<CArray> source = l.array("de");
    P<IEnum> used = source->createEnum();
    used->next();  // its count still says 2, but only one element is left
    P<CArray> array = l.array("abc");
    EXPECT_THROW(array->insertAll(1, *used), CEndOfEnumError);
    EXPECT_EQ(namesOf(*array), "abc");
}

TEST(CArray, RemovesFirstOccurrenceAndReleasesAtOnce) {
    Letters l;
    P<CArray> array = l.array("bab");
    EXPECT_EQ(l['b']->refs(), 3);
    EXPECT_TRUE(array->remove(l['b'].get()));
    EXPECT_EQ(namesOf(*array), "ab");
    EXPECT_EQ(l['b']->refs(), 2);
    EXPECT_FALSE(array->remove(l['c'].get()));
    EXPECT_EQ(namesOf(*array), "ab");

    array->removeAt(0);
    EXPECT_EQ(l['a']->refs(), 1);
    array->clear();
    EXPECT_EQ(l['b']->refs(), 1);
    EXPECT_TRUE(array->isEmpty());
    EXPECT_EQ(array->getCapacity(), 10);

    array = l.array("cde");
    array->setCount(1);
    EXPECT_EQ(l['d']->refs(), 1);
    EXPECT_EQ(l['e']->refs(), 1);
    array->setCount(3);
    EXPECT_EQ(namesOf(*array), "c--");
    array->removeAll();
    EXPECT_EQ(l['c']->refs(), 1);

    P<CArray> empty = create<CArray>(0);
    empty->setCount(5);
    EXPECT_EQ(namesOf(*empty), "-----");
}

TEST(CArray, RemovesAllOfAnotherArrayOrEnumerator) {
    Letters l;
    P<CArray> array = l.array("abcab");
    array->removeAll(*l.array("ae"));
    EXPECT_EQ(namesOf(*array), "bcab");
    array->removeAll(*l.array("b")->createEnum());
    EXPECT_EQ(namesOf(*array), "cab");
    array->removeAll(*array);
    EXPECT_EQ(namesOf(*array), "");
}

TEST(CArray, MovesElementsAndInsertsOrMoves) {
    Letters l;
    struct Case {
        int32_t to, from;
        const char* expected;
    };
    const Case cases[] = {{0, 2, "cab"}, {2, 0, "bac"}, {3, 0, "bca"}, {1, 1, "abc"}, {0, 0, "abc"}};
    for (const Case& c : cases) {
        P<CArray> array = l.array("abc");
        array->move(c.to, c.from);
        EXPECT_EQ(namesOf(*array), c.expected) << "move(" << c.to << ", " << c.from << ")";
    }
    P<CArray> array = l.array("abc");
    array->insertOrMove(0, l['c']);
    EXPECT_EQ(namesOf(*array), "cab");
    array->insertOrMove(1, l['d']);
    EXPECT_EQ(namesOf(*array), "cdab");
    array->insertOrMove(-1, l['e']);
    EXPECT_EQ(namesOf(*array), "cdabe");
    EXPECT_EQ(l['c']->refs(), 2);
}

TEST(CArray, FindsElementsByIdentity) {
    Letters l;
    P<CArray> array = l.array("aba");
    EXPECT_EQ(array->indexOf(l['a'].get()), 0);
    EXPECT_EQ(array->indexOf(1, l['a'].get()), 2);
    EXPECT_EQ(array->indexOf(3, l['a'].get()), -1);
    EXPECT_EQ(array->indexOf(l['c'].get()), -1);
    EXPECT_TRUE(array->contains(l['b'].get()));
    EXPECT_FALSE(array->contains(create<Letter>('a').get()));
    EXPECT_EQ(array->getConst(1), l['b'].get());
    EXPECT_EQ(array->getSize(), 3);
}

TEST(CArray, SortsStringsWithNullsAtTheLowEnd) {
    P<CArray> array = create<CArray>(0);
    const String s1(u"apple");
    const String s2(u"banana");
    array->add(nullptr);
    array->add(P<IBase>(s2.get()));
    array->add(P<IBase>(s1.get()));
    array->sort(true);
    EXPECT_EQ(array->get(0), nullptr);
    EXPECT_EQ(array->get(1), static_cast<IBase*>(s1.get()));
    EXPECT_EQ(array->get(2), static_cast<IBase*>(s2.get()));
    array->sort(false);
    EXPECT_EQ(array->get(0), static_cast<IBase*>(s2.get()));
    EXPECT_EQ(array->get(1), static_cast<IBase*>(s1.get()));
    EXPECT_EQ(array->get(2), nullptr);

    array->add(create<Letter>('x'));
    EXPECT_THROW(array->sort(true), CCastError);
}

TEST(CArray, SortsWithACallerComparator) {
    Letters l;
    P<CArray> array = l.array("dbeac");
    int calls = 0;
    array->sort(
        [](const P<IBase>* a, const P<IBase>* b, void* user) -> int32_t {
            ++*static_cast<int*>(user);
            return dynamic_cast<const Letter*>(a->get())->name - dynamic_cast<const Letter*>(b->get())->name;
        },
        &calls);
    EXPECT_EQ(namesOf(*array), "abcde");
    EXPECT_GT(calls, 0);
}

TEST(CArray, EnumeratorsWalkBothWaysAsLiveViews) {
    Letters l;
    P<CArray> array = l.array("abc");
    P<IEnum> reverse = array->createReverseEnum();
    EXPECT_EQ(reverse->getCount(), 3);
    EXPECT_EQ(drain(*reverse), "cba");
    EXPECT_THROW(reverse->next(), CEndOfEnumError);
    reverse->reset();
    EXPECT_EQ(drain(*array->createReverseConstEnum()), "cba");

    P<IEnum> forward = array->createEnum();
    EXPECT_EQ(forward->next().get(), l['a'].get());
    array->add(l['d']);
    EXPECT_EQ(forward->getCount(), 4);
    EXPECT_EQ(drain(*forward), "bcd");
    EXPECT_THROW(forward->nextConst(), CEndOfEnumError);
    EXPECT_EQ(drain(*array->createConstEnum()), "abcd");

    // A reverse walk over an array that shrank under it stops instead of reading past the count.
    P<IConstEnum> shrinking = array->createReverseConstEnum();
    array->setCount(2);
    EXPECT_FALSE(shrinking->hasMoreElements());
    EXPECT_THROW(shrinking->nextConst(), CEndOfEnumError);
    shrinking->reset();
    EXPECT_EQ(drain(*shrinking), "ba");

    // Enumerators keep the elements alive after the array is gone.
    P<IEnum> keeper = array->createEnum();
    reverse.reset();
    forward.reset();
    shrinking.reset();
    array.reset();
    EXPECT_EQ(l['b']->refs(), 2);
    keeper.reset();
    EXPECT_EQ(l['b']->refs(), 1);
}
