// The interlocked counter operations.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "zimra/AtomicCounters.h"

using namespace zimra;

TEST(AtomicCounters, DecrementReportsReachingZeroAndAddGivesThePreviousValue) {
    int32_t counter = 2;
    EXPECT_TRUE(atomicDecrement(counter));
    EXPECT_EQ(counter, 1);
    EXPECT_FALSE(atomicDecrement(counter));
    EXPECT_EQ(counter, 0);
    counter = 7;
    EXPECT_EQ(atomicAdd(counter, 5), 7);
    EXPECT_EQ(counter, 12);
    atomicSubtract(counter, 2);
    EXPECT_EQ(counter, 10);
}

TEST(AtomicCounters, ConcurrentChangesAreNotLost) {
    alignas(4) int32_t counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                atomicIncrement(counter);
                atomicAdd(counter, 2);
                atomicSubtract(counter, 1);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 4 * 50000 * 2);
}
