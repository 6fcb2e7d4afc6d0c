// Variants: map storage and ownership, typed getters without conversion, texts and deep copies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ValueTestText.h"
#include "zimra/CVariantArray.h"
#include "zimra/CVariantBoolean.h"
#include "zimra/CVariantDouble.h"
#include "zimra/CVariantInt32.h"
#include "zimra/CVariantInt64.h"
#include "zimra/CVariantMap.h"
#include "zimra/CVariantNull.h"
#include "zimra/CVariantString.h"
#include "zimra/CVariantUInt64.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace zimra;
using valuetest::str;
using valuetest::utf8;

namespace {

// A variant that reports its destruction.
class Watched : public CVariantNull {
public:
    explicit Watched(bool* gone) : gone(gone) {}
    ~Watched() override { *gone = true; }

private:
    bool* gone;
};

std::vector<std::string> keysOf(const CVariantMap& map) {
    std::vector<std::string> keys;
    const P<CArray> array = map.getKeys();
    for (int32_t i = 0; i < array->getCount(); ++i)
        keys.push_back(utf8(String(cast<IString>(array->get(i)))));
    return keys;
}

}  // namespace

TEST(CVariantMap, StoringAgainUnderAKeyReleasesOnlyTheReplacedValue) {
    P<CVariantMap> map = CVariantMap::create();
    bool firstGone = false;
    bool secondGone = false;
    {
        P<IVariant> first = create<Watched>(&firstGone);
        map->set(str("k"), first);
    }
    map->set(str("k"), create<Watched>(&secondGone));
    EXPECT_TRUE(firstGone);
    EXPECT_FALSE(secondGone);

    // Storing the stored object again under its own key keeps it alive and stored.
    map->set(str("k"), map->get(str("k")));
    EXPECT_FALSE(secondGone);
    EXPECT_NE(cast<Watched>(map->get(str("k")).get()), nullptr);

    EXPECT_EQ(map->remove(str("absent")), 0);
    EXPECT_EQ(map->remove(str("k")), 1);
    EXPECT_TRUE(secondGone);
    EXPECT_FALSE(map->has(str("k")));
    EXPECT_EQ(map->get(str("k")), nullptr);
}

TEST(CVariantMap, TypedGettersGiveTheDefaultForAnyOtherClass) {
    P<CVariantMap> map = CVariantMap::create();
    map->setInt64(str("k"), 5);
    map->setDouble(str("d"), 2.5);
    map->setBool(str("b"), true);
    map->setString(str("s"), str("text"));
    map->set(str("m"), CVariantMap::create());
    map->set(str("i32"), create<CVariantInt32>(3));

    EXPECT_EQ(map->getDouble(str("k"), 0.5), 0.5);
    EXPECT_EQ(map->getInt64(str("k"), 0), 5);
    EXPECT_EQ(map->getInt64(str("d"), 9), 9);
    EXPECT_EQ(map->getInt64(str("i32"), 9), 9);
    EXPECT_EQ(map->getDouble(str("d"), 0), 2.5);
    EXPECT_TRUE(map->getBool(str("b"), false));
    EXPECT_FALSE(map->getBool(str("s"), false));
    EXPECT_EQ(utf8(map->getString(str("s"), str("x"))), "text");
    EXPECT_EQ(utf8(map->getString(str("m"), str("dflt"))), "dflt");
    EXPECT_NE(map->getMap(str("m"), nullptr), nullptr);
    EXPECT_EQ(map->getMap(str("s"), nullptr), nullptr);
    EXPECT_EQ(utf8(map->getString(str("missing"), str("dflt"))), "dflt");
}

TEST(CVariantMap, KeysComeInCodePointOrder) {
    P<CVariantMap> map = CVariantMap::create();
    for (const char* key : {"b", "B", "a", "ab", "\xc3\xa9", ""})
        map->setBool(str(key), true);
    EXPECT_EQ(keysOf(*map), (std::vector<std::string>{"", "B", "a", "ab", "b", "\xc3\xa9"}));
}

// Large maps change how they store their keys; the order and the values must not notice.
TEST(CVariantMap, ManyKeysKeepCodePointOrderThroughReplacingAndRemoving) {
    P<CVariantMap> map = CVariantMap::create();
    std::map<std::u32string, int64_t> model;
    // Keys beyond U+FFFF sort after U+FFFF by code point, though their first UTF-16 unit is smaller.
    const std::u32string kStems[] = {U"", U"a", U"B", U"\uffff", U"\U0001F525", U"\u00e9", U"ab"};
    uint32_t seed = 7;
    for (int step = 0; step < 600; ++step) {
        seed = seed * 1103515245u + 12345u;
        const std::u32string key = kStems[(seed >> 8) % 7] + std::u32string(1, U'0' + (seed >> 16) % 10) +
                                   kStems[(seed >> 20) % 7];
        const String text = fromUTF32(key.data(), static_cast<int32_t>(key.size()));
        if ((seed >> 28) % 4 == 0) {
            EXPECT_EQ(map->remove(text), static_cast<int32_t>(model.erase(key)));
        } else {
            map->setInt64(text, step);
            model[key] = step;
        }
    }
    ASSERT_GT(model.size(), 100u);
    std::vector<std::string> expected;
    for (const auto& [key, value] : model) {
        const String text = fromUTF32(key.data(), static_cast<int32_t>(key.size()));
        expected.push_back(utf8(text));
        EXPECT_EQ(map->getInt64(text, -1), value);
    }
    EXPECT_EQ(keysOf(*map), expected);
    EXPECT_EQ(keysOf(*cast<CVariantMap>(map->clone().get())), expected);
}

TEST(CVariant, TextsOfScalarsArraysAndMaps) {
    P<CVariantMap> map = CVariantMap::create();
    map->set(str("a"), create<CVariantInt64>(1));
    map->setString(str("b"), str("x"));
    EXPECT_EQ(utf8(map->toText()), "Key: a\nValue: 1\nKey: b\nValue: x\n");
    EXPECT_EQ(utf8(CVariantMap::create()->toText()), "");

    P<CVariantArray> array = create<CVariantArray>();
    array->add(create<CVariantInt32>(1));
    array->add(create<CVariantDouble>(2.5));
    array->add(create<CVariantBoolean>(true));
    array->add(nullptr);
    EXPECT_EQ(utf8(array->toText()), "1, 2.5, true, null");
    EXPECT_EQ(utf8(create<CVariantArray>()->toText()), "");

    EXPECT_EQ(utf8(create<CVariantDouble>(0.1)->toText()), "0.1");
    EXPECT_EQ(utf8(create<CVariantDouble>(100000000.0)->toText()), "1e+08");
    EXPECT_EQ(utf8(create<CVariantDouble>(3.14159265)->toText()), "3.14159265");
    EXPECT_EQ(utf8(create<CVariantInt64>(INT64_MIN)->toText()), "-9223372036854775808");
    EXPECT_EQ(utf8(create<CVariantUInt64>(UINT64_MAX)->toText()), "18446744073709551615");
    EXPECT_EQ(utf8(create<CVariantNull>()->toText()), "null");
    EXPECT_EQ(utf8(create<CVariantString>(str("a\"b"))->toText()), "a\"b");
}

TEST(CVariantArray, GetAnswersOutOfRangeIndicesWithNullOrTheDefault) {
    P<CVariantArray> array = create<CVariantArray>();
    array->add(create<CVariantInt32>(1));
    P<CVariantMap> fallback = CVariantMap::create();
    EXPECT_EQ(array->get(-1), nullptr);
    EXPECT_EQ(array->get(1), nullptr);
    EXPECT_EQ(array->getMap(0, fallback), fallback);
    EXPECT_EQ(array->getMap(5, fallback), fallback);
}

TEST(CVariant, ClonesAreDeepAndKeepEveryClass) {
    P<CVariantMap> inner = CVariantMap::create();
    inner->setInt64(str("n"), 1);
    P<CVariantArray> source = create<CVariantArray>();
    source->add(inner);
    source->add(create<CVariantInt32>(7));
    source->add(create<CVariantUInt64>(8));
    source->add(create<CVariantString>(str("s")));
    source->add(create<CVariantNull>());
    source->add(nullptr);

    P<IVariant> copy = source->clone();
    CVariantArray* array = cast<CVariantArray>(copy.get());
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 6);
    P<CVariantMap> copiedInner = array->getMap(0, nullptr);
    ASSERT_NE(copiedInner, nullptr);
    EXPECT_NE(copiedInner.get(), inner.get());
    copiedInner->setInt64(str("n"), 2);
    EXPECT_EQ(inner->getInt64(str("n"), 0), 1);
    EXPECT_NE(cast<CVariantInt32>(array->get(1).get()), nullptr);
    EXPECT_NE(cast<CVariantUInt64>(array->get(2).get()), nullptr);
    EXPECT_EQ(utf8(array->get(3)->toText()), "s");
    EXPECT_NE(cast<CVariantNull>(array->get(4).get()), nullptr);
    EXPECT_EQ(array->get(5), nullptr);

    // A map's copy holds clones of its values under the same keys.
    P<CVariantMap> map = CVariantMap::create();
    map->set(str("z"), source);
    map->setDouble(str("a"), 1.5);
    P<IVariant> mapCopy = map->clone();
    CVariantMap* copiedMap = cast<CVariantMap>(mapCopy.get());
    ASSERT_NE(copiedMap, nullptr);
    EXPECT_EQ(keysOf(*copiedMap), keysOf(*map));
    EXPECT_NE(copiedMap->get(str("z")).get(), map->get(str("z")).get());
    EXPECT_EQ(copiedMap->getDouble(str("a"), 0), 1.5);
}
