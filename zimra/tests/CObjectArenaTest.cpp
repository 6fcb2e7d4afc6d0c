// Objects placed side by side by an arena: each still ends on its own last release, on any thread, before or
// after the arena is gone; many references can be taken and given back at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/CObjectArena.h"
#include "zimra/Create.h"
#include "zimra/P.h"

using namespace zimra;

namespace {

// Counts its ends, remembers the number it was made with, and can be made larger than any block takes.
template <size_t Padding>
class ArenaProbe : public CObject {
public:
    ArenaProbe(std::atomic<int>* ended, int number) : ended(ended), number(number) { padding[0] = 1; }
    ~ArenaProbe() override { ended->fetch_add(1); }
    int getNumber() const { return number + padding[0] - 1; }
    int32_t refs() const { return count; }

private:
    std::atomic<int>* ended;
    int number;
    unsigned char padding[Padding];
};

using SmallProbe = ArenaProbe<8>;
using LargeProbe = ArenaProbe<CObjectArena::kLargestPlaced + 64>;

}  // namespace

TEST(CObjectArena, PlacedObjectsEndOnTheirLastReleaseInAnyOrderOnAnyThread) {
    std::atomic<int> ended{0};
    std::vector<P<CObject>> objects;
    std::vector<int> numbers;
    {
        CObjectArena arena;
        for (int i = 0; i < 20000; ++i) {
            if (i % 997 == 0)
                objects.push_back(arena.make<LargeProbe>(&ended, i));
            else
                objects.push_back(arena.make<SmallProbe>(&ended, i));
            numbers.push_back(i);
            // A closed arena starts again with a small block; the objects made so far stay.
            if (i == 5000)
                arena.close();
        }
        // Objects released while their block is still open end at once and keep the block for the others.
        for (int i = 1; i < 20000; i += 50) {
            objects[static_cast<size_t>(i)].reset();
            ++numbers[static_cast<size_t>(i)];
        }
    }
    EXPECT_EQ(ended.load(), 400);
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i])
            continue;
        const int number = i % 997 == 0 ? static_cast<const LargeProbe&>(*objects[i]).getNumber()
                                        : static_cast<const SmallProbe&>(*objects[i]).getNumber();
        ASSERT_EQ(number, numbers[i]) << i;
    }

    // The arena is gone: the rest end in random order, a quarter each on four threads.
    std::shuffle(objects.begin(), objects.end(), std::mt19937(7));
    std::vector<std::thread> threads;
    const size_t quarter = objects.size() / 4;
    for (size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&objects, t, quarter] {
            const size_t end = t == 3 ? objects.size() : (t + 1) * quarter;
            for (size_t i = t * quarter; i < end; ++i)
                objects[i].reset();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(ended.load(), 20000);
}

TEST(CObjectArena, ManyReferencesTakenAtOnceAreGivenBackExactly) {
    std::atomic<int> ended{0};
    CObjectArena arena;
    P<SmallProbe> kept = arena.make<SmallProbe>(&ended, 1);
    kept->addRefs(1 << 16);
    EXPECT_EQ(kept->refs(), (1 << 16) + 1);
    std::vector<P<SmallProbe>> handedOut;
    for (int i = 0; i < 1000; ++i)
        handedOut.push_back(P<SmallProbe>::adopt(kept.get()));
    kept->releaseRefs((1 << 16) - 1000);
    EXPECT_EQ(kept->refs(), 1001);
    handedOut.clear();
    EXPECT_EQ(ended.load(), 0);
    EXPECT_EQ(kept->refs(), 1);
    // The last references given back at once end the object.
    kept->addRefs(2);
    SmallProbe* raw = kept.get();
    (void)kept.detach();
    raw->releaseRefs(3);
    EXPECT_EQ(ended.load(), 1);
}
