// The Mersenne Twister: the published reference sequence and reseeding.
#include <gtest/gtest.h>

#include <vector>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CMersenneTwisterRandomNumberGenerator.h"
#include "zimra/Create.h"

using namespace zimra;

TEST(CMersenneTwisterRandomNumberGenerator, ReproducesTheReferenceSequenceOfSeed5489) {
    CMersenneTwisterRandomNumberGenerator generator(5489);
    EXPECT_EQ(generator.next(), 3499211612u);
    EXPECT_EQ(generator.next(), 581869302u);
    EXPECT_EQ(generator.next(), 3890346734u);
    for (int i = 3; i < 9999; ++i)
        generator.next();
    EXPECT_EQ(generator.next(), 4123659995u);  // the 10000th output
}

TEST(CMersenneTwisterRandomNumberGenerator, SameSeedSameSequenceAndReseedRestarts) {
    CMersenneTwisterRandomNumberGenerator a(42);
    CMersenneTwisterRandomNumberGenerator b(42);
    std::vector<uint32_t> first;
    for (int i = 0; i < 700; ++i) {
        first.push_back(a.next());
        EXPECT_EQ(b.next(), first.back());
    }
    a.seed(42);
    for (int i = 0; i < 700; ++i)
        EXPECT_EQ(a.next(), first[i]);

    // Unseeded generators, made together, still draw different sequences.
    CMersenneTwisterRandomNumberGenerator c;
    CMersenneTwisterRandomNumberGenerator d;
    std::vector<uint32_t> fromC, fromD;
    for (int i = 0; i < 4; ++i) {
        fromC.push_back(c.next());
        fromD.push_back(d.next());
    }
    EXPECT_NE(fromC, fromD);
    EXPECT_NE(CGlobalObjFactory::get<CMersenneTwisterRandomNumberGenerator>(), nullptr);
}
