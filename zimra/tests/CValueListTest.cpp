// Value lists: names with and without case, number conversions, growth, hash-order enumeration and sharing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CArray.h"
#include "zimra/CCastError.h"
#include "zimra/CDouble.h"
#include "zimra/CEndOfEnumError.h"
#include "zimra/CFloat.h"
#include "zimra/CInt.h"
#include "zimra/CInt64.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CValueList.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

class TestUri : public CObject, public virtual IURI {
public:
    P<IURI> clone() const override { return create<TestUri>(); }
};

std::vector<std::string> namesOf(const IValueList& list) {
    std::vector<std::string> names;
    P<IConstEnum> e = list.getNameEnum();
    while (e->hasMoreElements())
        names.push_back(utf8(String(cast<IString>(e->nextConst().get()))));
    return names;
}

}  // namespace

TEST(CValueList, CaseInsensitiveListsKeepTheFirstSpellingOfAName) {
    P<CValueList> list = create<CValueList>(false);
    EXPECT_TRUE(list->setInt(str("Foo"), 1));
    EXPECT_FALSE(list->setInt(str("FOO"), 2));
    EXPECT_TRUE(list->has(str("foo")));
    EXPECT_EQ(list->getInt(str("fOO"), 0), 2);
    EXPECT_EQ(namesOf(*list), std::vector<std::string>{"Foo"});
    // Case folding reaches beyond ASCII.
    list->setInt(str("\xc3\x89t\xc3\xa9"), 3);
    EXPECT_EQ(list->getInt(str("\xc3\xa9T\xc3\x89"), 0), 3);

    P<CValueList> exact = create<CValueList>(true);
    EXPECT_TRUE(exact->setInt(str("Foo"), 1));
    EXPECT_TRUE(exact->setInt(str("FOO"), 2));
    EXPECT_FALSE(exact->has(str("foo")));
    EXPECT_EQ(exact->getInt(str("Foo"), 0), 1);
}

TEST(CValueList, NumbersConvertBetweenKindsAndFlagsDoNot) {
    P<CValueList> list = create<CValueList>(true);
    const struct {
        const char* what;
        void (*store)(IValueList&);
        int32_t asInt;
        int64_t asInt64;
        double asDouble;
    } cases[] = {
        {"double 2.9", [](IValueList& l) { l.setDouble(str("v"), 2.9); }, 2, 2, 2.9},
        {"double -2.9", [](IValueList& l) { l.setDouble(str("v"), -2.9); }, -2, -2, -2.9},
        {"int64 2^32+5", [](IValueList& l) { l.setInt64(str("v"), (int64_t(1) << 32) + 5); }, 5,
         (int64_t(1) << 32) + 5, 4294967301.0},
        {"int -7", [](IValueList& l) { l.setInt(str("v"), -7); }, -7, -7, -7.0},
        {"float 1.5", [](IValueList& l) { l.setFloat(str("v"), 1.5f); }, 1, 1, 1.5},
        {"double 1e300", [](IValueList& l) { l.setDouble(str("v"), 1e300); }, INT32_MAX, INT64_MAX, 1e300},
        {"double -1e300", [](IValueList& l) { l.setDouble(str("v"), -1e300); }, INT32_MIN, INT64_MIN, -1e300},
    };
    for (const auto& c : cases) {
        c.store(*list);
        EXPECT_EQ(list->getInt(str("v"), 99), c.asInt) << c.what;
        EXPECT_EQ(list->getInt64(str("v"), 99), c.asInt64) << c.what;
        EXPECT_DOUBLE_EQ(list->getDouble(str("v"), 99), c.asDouble) << c.what;
        EXPECT_FLOAT_EQ(list->getFloat(str("v"), 99), static_cast<float>(c.asDouble)) << c.what;
        EXPECT_TRUE(list->getBool(str("v"), true)) << c.what;
        EXPECT_FALSE(list->getBool(str("v"), false)) << c.what;
    }
    list->setDouble(str("nan"), std::nan(""));
    EXPECT_EQ(list->getInt(str("nan"), 42), 42);
    EXPECT_TRUE(std::isnan(list->getDouble(str("nan"), 0)));

    list->setBool(str("flag"), true);
    EXPECT_EQ(list->getInt(str("flag"), 11), 11);
    EXPECT_TRUE(list->getBool(str("flag"), false));
    EXPECT_EQ(list->getInt(str("missing"), 12), 12);
    EXPECT_EQ(list->getDouble(str("missing"), 0.25), 0.25);
    // Doubles and 64-bit integers are kept exactly.
    list->setDouble(str("d"), 0.1 + 0.2);
    EXPECT_EQ(list->getDouble(str("d"), 0), 0.1 + 0.2);
    list->setInt64(str("i"), INT64_MIN);
    EXPECT_EQ(list->getInt64(str("i"), 0), INT64_MIN);
}

TEST(CValueList, StringsComeBackExactlyAndOnlyAsStrings) {
    P<CValueList> list = create<CValueList>(true);
    list->setString(str("text"), str("\xe2\x82\xac \xf0\x9f\x98\x80"));
    list->setString(str("empty"), str(""));
    list->setString(str("null"), String());
    list->setInt(str("number"), 4);

    EXPECT_EQ(utf8(list->getString(str("text"), str("d"))), "\xe2\x82\xac \xf0\x9f\x98\x80");
    EXPECT_EQ(utf8(list->getString(str("empty"), str("d"))), "");
    EXPECT_FALSE(list->getString(str("empty"))->isNull());
    EXPECT_EQ(utf8(list->getString(str("null"), str("d"))), "d");
    EXPECT_EQ(utf8(list->getString(str("number"), str("d"))), "d");
    EXPECT_TRUE(list->getString(str("number"))->isNull());
    EXPECT_TRUE(list->getString(str("missing"))->isNull());
}

TEST(CValueList, GrowsAtFourFifthsLoadAndRemovesUntilCleared) {
    P<CValueList> list = create<CValueList>(true);
    EXPECT_EQ(list->getBucketCount(), 0);
    for (int i = 1; i <= 16; ++i) {
        list->setInt(str("n" + std::to_string(i)), i);
        const int32_t expected = i < 8 ? 10 : (i < 16 ? 20 : 40);
        EXPECT_EQ(list->getBucketCount(), expected) << "after store " << i;
    }
    EXPECT_EQ(namesOf(*list).size(), 16u);
    EXPECT_TRUE(list->remove(str("n3")));
    EXPECT_FALSE(list->remove(str("n3")));
    EXPECT_FALSE(list->has(str("n3")));
    EXPECT_EQ(list->getCount(), 15);
    list->clear();
    EXPECT_EQ(list->getBucketCount(), 0);
    EXPECT_FALSE(list->remove(str("n4")));
    EXPECT_TRUE(namesOf(*list).empty());
    list->setInt(str("again"), 1);
    EXPECT_EQ(list->getBucketCount(), 10);
}

TEST(CValueList, NameEnumerationFollowsTheBucketsNewestFirst) {
    P<CValueList> list = create<CValueList>(true);
    // Single characters hash to their code point: "a" (97) and "k" (107) share bucket 7 of 10,
    // "b" (98) lies in bucket 8.
    list->setInt(str("b"), 1);
    list->setInt(str("a"), 2);
    list->setInt(str("k"), 3);
    EXPECT_EQ(namesOf(*list), (std::vector<std::string>{"k", "a", "b"}));

    P<IConstEnum> names = list->getNameEnum();
    EXPECT_EQ(names->getCount(), -1);
    while (names->hasMoreElements())
        names->nextConst();
    EXPECT_THROW(names->nextConst(), CEndOfEnumError);
    names->reset();
    EXPECT_EQ(utf8(String(cast<IString>(names->nextConst().get()))), "k");

    EXPECT_THROW(create<CValueList>(true)->getNameEnum()->nextConst(), CEndOfEnumError);
}

TEST(CValueList, AnEnumerationNoticesChangesOfItsList) {
    P<CValueList> list = create<CValueList>(true);
    list->setInt(str("a"), 1);
    P<IConstEnum> names = list->getNameEnum();
    list->clear();
    EXPECT_THROW(names->hasMoreElements(), CInvalidObjectStateError);
    names->reset();
    EXPECT_FALSE(names->hasMoreElements());

    // The enumerator keeps its list alive.
    P<IConstEnum> orphan;
    {
        P<CValueList> temporary = create<CValueList>(true);
        temporary->setInt(str("x"), 1);
        orphan = temporary->getNameEnum();
    }
    EXPECT_EQ(utf8(String(cast<IString>(orphan->nextConst().get()))), "x");
}

TEST(CValueList, ClonesAndAssignmentsShareTheValueObjects) {
    P<CValueList> list = create<CValueList>(false);
    list->setInt(str("Count"), 1);
    list->setString(str("name"), str("n"));
    P<IValueList> copy = list->clone();
    EXPECT_FALSE(copy->isCaseSensitive());
    EXPECT_EQ(namesOf(*copy).size(), 2u);
    cast<IInt>(copy->get(str("count")).get())->setValue(5);
    EXPECT_EQ(list->getInt(str("Count"), 0), 5);

    P<CValueList> target = create<CValueList>(true);
    target->setInt(str("old"), 1);
    target->assign(*list);
    EXPECT_FALSE(target->isCaseSensitive());
    EXPECT_FALSE(target->has(str("old")));
    EXPECT_EQ(target->get(str("COUNT")), list->get(str("count")));

    // Assigning a list to itself keeps its entries.
    target->assign(*target);
    EXPECT_EQ(target->getInt(str("count"), 0), 5);
    EXPECT_EQ(utf8(target->getString(str("NAME"), str(""))), "n");
}

TEST(CValueList, ArraysOfValueListsKeepOnlyListsAndNulls) {
    P<CValueList> list = create<CValueList>(true);
    P<CArray> source = create<CArray>(10);
    P<CValueList> a = create<CValueList>(true);
    source->add(a);
    source->add(create<CInt>(3));
    source->add(nullptr);
    list->setValueListArray(str("lists"), source.get());

    P<CArray> back = list->getValueListArray(str("lists"));
    ASSERT_EQ(back->getCount(), 3);
    EXPECT_EQ(back->get(0), static_cast<IBase*>(a.get()));
    EXPECT_EQ(back->get(1), nullptr);
    EXPECT_EQ(back->get(2), nullptr);
    EXPECT_NE(back.get(), cast<CArray>(list->get(str("lists")).get()));

    EXPECT_EQ(list->getValueListArray(str("missing"))->getCount(), 0);
    list->setInt(str("number"), 1);
    EXPECT_EQ(list->getValueListArray(str("number"))->getCount(), 0);

    // An array stored directly with a foreign element is refused when read as lists.
    list->set(str("raw"), source);
    EXPECT_THROW(list->getValueListArray(str("raw")), CCastError);

    EXPECT_EQ(list->getValueList(str("lists"), nullptr), nullptr);
    EXPECT_EQ(list->getURI(str("lists"), nullptr), nullptr);
    P<IURI> uri = create<TestUri>();
    list->setObject(str("uri"), uri);
    EXPECT_EQ(list->getURI(str("uri"), nullptr), uri);
    EXPECT_EQ(list->getValueList(str("uri"), a), a);
    list->setObject(str("child"), a);
    EXPECT_EQ(list->getValueList(str("child"), nullptr), a);
}
