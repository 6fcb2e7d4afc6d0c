// The PCM rate stepper.
#include "quzo2/dsp/CPcmRateStepper.h"

#include <gtest/gtest.h>

#include <vector>

TEST(CPcmRateStepper, SettersRefuseValuesOutOfRange) {
    CPcmRateStepper stepper;
    EXPECT_FALSE(stepper.setSourceRate(99));
    EXPECT_FALSE(stepper.setSourceRate(96001));
    EXPECT_TRUE(stepper.setSourceRate(100));
    EXPECT_TRUE(stepper.setTargetRate(96000));
    EXPECT_FALSE(stepper.setTargetRate(0));
    EXPECT_FALSE(stepper.setSourceChannels(0));
    EXPECT_FALSE(stepper.setTargetChannels(3));
    EXPECT_TRUE(stepper.setTargetChannels(1));
}

TEST(CPcmRateStepper, HalvingTakesEverySecondFrame) {
    for (const auto& [from, to] : {std::pair{44100, 22050}, std::pair{96000, 48000}}) {
        CPcmRateStepper stepper;
        stepper.setSourceRate(from);
        stepper.setTargetRate(to);
        stepper.setSourceChannels(1);
        stepper.setTargetChannels(1);
        const std::vector<int16_t> in = {10, 11, 20, 21, 30, 31, 40, 41};
        std::vector<int16_t> out(4, 0);
        stepper.setSource(in.data(), 8);
        stepper.setTarget(out.data(), 4);
        int32_t consumed = 0;
        int32_t produced = 0;
        stepper.process(&consumed, &produced);
        EXPECT_EQ(out, (std::vector<int16_t>{10, 20, 30, 40}));
        EXPECT_EQ(produced, 4);
        EXPECT_EQ(consumed, 6);
    }
}

TEST(CPcmRateStepper, DoublingAddsMidpointsAndKeepsThePhaseAcrossCalls) {
    CPcmRateStepper stepper;
    stepper.setSourceRate(22050);
    stepper.setTargetRate(44100);
    stepper.setSourceChannels(1);
    stepper.setTargetChannels(1);
    const std::vector<int16_t> first = {0, 10, -5};
    std::vector<int16_t> out(10, 99);
    stepper.setSource(first.data(), 3);
    stepper.setTarget(out.data(), 10);
    int32_t consumed = 0;
    int32_t produced = 0;
    stepper.process(&consumed, &produced);
    // The last frame of an input has no successor: it is written as it is, then more input is needed.
    EXPECT_EQ(produced, 6);
    EXPECT_EQ(consumed, 3);
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 6), (std::vector<int16_t>{0, 5, 10, 2, -5, -5}));
    const std::vector<int16_t> second = {7, 9};
    stepper.setSource(second.data(), 2);
    stepper.setTarget(out.data(), 10);
    stepper.process(&consumed, &produced);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[1], 8);
}

TEST(CPcmRateStepper, ChannelMixesAtEqualRates) {
    CPcmRateStepper stepper;
    stepper.setTargetChannels(1);
    const std::vector<int16_t> in = {3, -4, 100, 200};
    std::vector<int16_t> out(2);
    stepper.setSource(in.data(), 2);
    stepper.setTarget(out.data(), 2);
    stepper.process(nullptr, nullptr);
    EXPECT_EQ(out, (std::vector<int16_t>{-1, 150}));

    CPcmRateStepper widen;
    widen.setSourceChannels(1);
    const std::vector<int16_t> mono = {5, -6};
    std::vector<int16_t> stereo(4);
    widen.setSource(mono.data(), 2);
    widen.setTarget(stereo.data(), 1);  // room for one frame only
    int32_t consumed = 0;
    widen.process(&consumed, nullptr);
    EXPECT_EQ(consumed, 1);
    EXPECT_EQ(stereo[0], 5);
    EXPECT_EQ(stereo[1], 5);
}
