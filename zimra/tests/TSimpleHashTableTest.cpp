// Chained hash tables: growth, replacement, removal, key equality and the order of a walk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/TSimpleHashTable.h"

using namespace zimra;

namespace {

class Value : public CObject {
public:
    int32_t refs() const { return count; }
};

template <class Table>
std::vector<int> walk(const Table& table) {
    std::vector<int> keys;
    for (int32_t i = 0; i < table.getBucketCount(); ++i) {
        for (auto* node = table.getBuckets()[i]; node; node = node->next)
            keys.push_back(node->key);
    }
    return keys;
}

}  // namespace

TEST(TSimpleHashTable, StartsWithoutBucketsAndGrowsBeforeTheLoadReachesFourFifths) {
    P<TSimpleHashTable<int, int>> table = create<TSimpleHashTable<int, int>>();
    EXPECT_EQ(table->getBucketCount(), 0);
    EXPECT_EQ(table->findNode(1), nullptr);
    EXPECT_FALSE(table->remove(1));
    struct Step {
        int key;
        int32_t buckets;
    };
    // 8 >= 10 x 0.8 grows before the 8th key; 16 >= 20 x 0.8 before the 16th.
    const Step steps[] = {{1, 10}, {7, 10}, {8, 20}, {15, 20}, {16, 40}};
    int next = 1;
    for (const Step& s : steps) {
        for (; next <= s.key; ++next)
            table->put(next, next * 10);
        EXPECT_EQ(table->getBucketCount(), s.buckets) << s.key << " keys";
        EXPECT_EQ(table->getCount(), s.key);
    }
    for (int key = 1; key <= 16; ++key)
        ASSERT_EQ(table->findNode(key)->value, key * 10) << key;
}

TEST(TSimpleHashTable, WalksBucketsInOrderWithTheNewestNodeOfAChainFirst) {
    P<TSimpleHashTable<int, int>> table = create<TSimpleHashTable<int, int>>();
    for (int key : {3, 13, 1, 23})
        table->put(key, 0);
    EXPECT_EQ(walk(*table), (std::vector<int>{1, 23, 13, 3}));
    EXPECT_TRUE(table->remove(13));
    EXPECT_EQ(walk(*table), (std::vector<int>{1, 23, 3}));
    EXPECT_EQ(table->getCount(), 3);
    EXPECT_EQ(table->getBucketCount(), 10);
}

TEST(TSimpleHashTable, StringKeysMatchByTextExactlyWhateverTheEncoding) {
    P<TSimpleHashTable<String, int>> table = create<TSimpleHashTable<String, int>>();
    table->put(String("Key"), 1);
    EXPECT_EQ(table->findNode(String(u"Key"))->value, 1);
    EXPECT_EQ(table->findNode(fromUTF8("Key"))->value, 1);
    EXPECT_EQ(table->findNode(String("key")), nullptr);

    EXPECT_EQ(table->put(String(u"Key"), 2), 2);
    table->put(String("key"), 3);
    EXPECT_EQ(table->getCount(), 2);
    EXPECT_EQ(table->findNode(String("Key"))->value, 2);
    EXPECT_EQ(table->findNode(String("key"))->value, 3);

    const String umlaut = fromUTF8("\xC3\xA4pfel");
    table->put(umlaut, 4);
    EXPECT_EQ(table->findNode(String(u"\u00E4pfel"))->value, 4);
    EXPECT_TRUE(table->remove(fromUTF32(U"\u00E4pfel")));
    EXPECT_EQ(table->findNode(umlaut), nullptr);
}

TEST(TSimpleHashTable, ReleasesValuesOnReplaceRemoveAndDestruction) {
    P<Value> first = create<Value>();
    P<Value> second = create<Value>();
    P<TSimpleHashTable<int, P<Value>>> table = create<TSimpleHashTable<int, P<Value>>>();
    table->put(1, first);
    table->put(2, second);
    EXPECT_EQ(first->refs(), 2);
    table->put(1, second);
    EXPECT_EQ(first->refs(), 1);
    EXPECT_EQ(second->refs(), 3);
    table->remove(2);
    EXPECT_EQ(second->refs(), 2);
    table.reset();
    EXPECT_EQ(second->refs(), 1);
}
