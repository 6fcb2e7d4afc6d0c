// The partitioned bucket: named partitions, and the empty name standing for all of them.
#include <gtest/gtest.h>

#include "zimra/CArray.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CPartitionedBucket.h"
#include "zimra/Create.h"
#include "ValueTestText.h"

using namespace zimra;
using valuetest::str;

namespace {

int32_t walk(IConstEnum& e) {
    int32_t n = 0;
    while (e.hasMoreElements()) {
        e.nextConst();
        ++n;
    }
    return n;
}

}  // namespace

TEST(CPartitionedBucket, AddressesOnePartitionOrAll) {
    P<CPartitionedBucket> bucket = create<CPartitionedBucket>();
    const String all = str("");
    EXPECT_TRUE(bucket->isEmpty(all));
    EXPECT_FALSE(bucket->getEnum(str("missing"))->hasMoreElements());
    EXPECT_TRUE(bucket->isEmpty(str("missing")));

    P<CObject> x = create<CObject>();
    P<CObject> y = create<CObject>();
    P<CObject> z = create<CObject>();
    bucket->add(str("one"), x);
    bucket->add(str("one"), y);
    bucket->add(str("two"), x);
    bucket->add(str("two"), z);
    bucket->add(str("two"), y);
    EXPECT_EQ(bucket->getCount(str("one")), 2);
    EXPECT_EQ(bucket->getCount(all), 5);
    EXPECT_TRUE(bucket->contains(all, z.get()));
    EXPECT_FALSE(bucket->contains(str("one"), z.get()));
    EXPECT_EQ(walk(*bucket->getEnum(all)), 5);
    EXPECT_EQ(walk(*bucket->getConstEnum(all)), 5);
    EXPECT_EQ(walk(*bucket->getConstEnum(str("two"))), 3);

    EXPECT_TRUE(bucket->remove(all, x.get()));
    EXPECT_EQ(bucket->getCount(all), 3);
    EXPECT_FALSE(bucket->remove(all, x.get()));
    EXPECT_FALSE(bucket->remove(str("missing"), y.get()));

    // Removing a list of objects takes them out of every partition.
    P<CArray> gone = create<CArray>(10);
    gone->add(y);
    bucket->removeAll(all, *gone->createEnum());
    EXPECT_EQ(bucket->getCount(all), 1);
    EXPECT_FALSE(bucket->contains(all, y.get()));

    bucket->compact(all);
    bucket->removePartition(str("two"));
    EXPECT_TRUE(bucket->isEmpty(all));  // "one" is still there, but empty
    EXPECT_EQ(bucket->getCount(str("one")), 0);
    bucket->add(str("one"), z);
    EXPECT_FALSE(bucket->isEmpty(all));
    bucket->removePartition(all);
    EXPECT_EQ(bucket->getCount(all), 0);
    EXPECT_TRUE(bucket->isEmpty(str("one")));
}

TEST(CPartitionedBucket, RefusesToCreateAPartitionUnderTheEmptyName) {
    P<CPartitionedBucket> bucket = create<CPartitionedBucket>();
    EXPECT_THROW(bucket->add(str(""), create<CObject>()), CInvalidArgError);
    P<CArray> some = create<CArray>(10);
    some->add(create<CObject>());
    EXPECT_THROW(bucket->addAll(String(), *some->createEnum()), CInvalidArgError);
    EXPECT_EQ(bucket->getCount(str("")), 0);
}
