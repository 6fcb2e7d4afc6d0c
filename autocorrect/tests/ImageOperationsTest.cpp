// The image core: colour conversions, band split, statistics, tone tables, colour operations, filters and white
// balance, checked against hand-worked values.
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "yrq/ImageAnalyzer.h"
#include "yrq/ImageProcessor.h"

using yrq::Image;
using yrq::ImageProcessor;
using yrq::RgbColor;

namespace {

// An owned pixel buffer with its image.
struct Picture {
    std::vector<uint8_t> bytes;
    Image image;
    Picture(uint32_t w, uint32_t h, int channels, uint8_t fill)
        : bytes(size_t(w) * h * size_t(channels), fill), image(w, h, channels == 4 ? 1 : 0, nullptr) {
        image.pixels = bytes.data();
    }
};

// A picture whose every channel runs through 0..255 once per 256 pixels.
void fillRamp(Picture& p) {
    for (size_t i = 0; i < p.bytes.size() / 3; ++i)
        for (size_t c = 0; c < 3; ++c) p.bytes[i * 3 + c] = uint8_t(i % 256);
}

}  // namespace

TEST(ImageCore, HsvConversions) {
    struct Case {
        RgbColor rgb;
        float h, s;
        uint8_t v;
    } cases[] = {{{80, 80, 80}, 0, 0, 80}, {{255, 0, 0}, 0, 1, 255}, {{0, 0, 255}, 240, 1, 255},
                 {{0, 255, 0}, 120, 1, 255}, {{255, 0, 255}, 300, 1, 255}};
    for (const Case& c : cases) {
        yrq::HsvColor hsv = yrq::rgbToHsv(c.rgb);
        EXPECT_FLOAT_EQ(hsv.h, c.h);
        EXPECT_FLOAT_EQ(hsv.s, c.s);
        EXPECT_EQ(hsv.v, c.v);
        EXPECT_EQ(yrq::hsvToRgb(hsv.h, hsv.s, hsv.v), c.rgb);
    }
    EXPECT_EQ(yrq::hsvToRgb(360, 1, 255), (RgbColor{255, 0, 0}));
    EXPECT_EQ(yrq::hsvToRgb(123, -0.5f, 77), (RgbColor{77, 77, 77}));
}

TEST(ImageCore, BandsSplitRowsAndTheLastTakesTheRest) {
    ImageProcessor processor(3);
    std::mutex guard;
    std::vector<std::pair<uint64_t, uint64_t>> bands;
    processor.runBands(10, [&](uint64_t first, uint64_t last) {
        std::lock_guard<std::mutex> lock(guard);
        bands.emplace_back(first, last);
    });
    std::sort(bands.begin(), bands.end());
    EXPECT_EQ(bands, (std::vector<std::pair<uint64_t, uint64_t>>{{0, 3}, {3, 6}, {6, 10}}));
    processor.pool().waitAll();  // nothing pending: returns at once
}

TEST(ImageCore, WithoutHardwareThreadsTheCallingThreadDoesTheWork) {
    ImageProcessor processor(0);
    Picture p(4, 3, 3, 64);
    processor.gamma(p.image, 2);
    for (uint8_t b : p.bytes) EXPECT_EQ(b, 127);
}

TEST(ImageAnalyzer, UniformImageAndTheCachedMeanMarker) {
    Picture p(8, 4, 3, 100);
    yrq::ImageAnalyzer first(&p.image);
    EXPECT_DOUBLE_EQ(first.stdR(), 101.0) << "variance around the not-yet-computed mean";
    yrq::ImageAnalyzer second(&p.image);
    EXPECT_DOUBLE_EQ(second.meanR(), 100.0);
    EXPECT_DOUBLE_EQ(second.stdR(), 0.0);
    EXPECT_EQ(second.minR(), 101);
    EXPECT_EQ(second.maxR(), 99);
    EXPECT_EQ(second.q25L(), 100);
    EXPECT_EQ(second.q75B(), 100);
    EXPECT_DOUBLE_EQ(second.maxS(), 0.0);
    EXPECT_DOUBLE_EQ(second.meanV(), 100.0);
    std::fill(p.bytes.begin(), p.bytes.end(), 50);
    EXPECT_DOUBLE_EQ(second.meanG(), 100.0) << "cached until reset";
    second.reset();
    EXPECT_DOUBLE_EQ(second.meanG(), 50.0);
    EXPECT_EQ(second.histogramL()[50], 32u);
}

TEST(ToneCurves, TablesAtTheirFixedPoints) {
    struct Case {
        const char* name;
        std::function<void(ImageProcessor&, Image&)> op;
        std::vector<std::pair<int, int>> entries;  // input -> output
    } cases[] = {
        {"custom without points", [](ImageProcessor& p, Image& i) { p.custom_curve(i, {}); },
         {{64, 51}, {128, 127}, {192, 203}, {0, 0}}},
        {"lights 3", [](ImageProcessor& p, Image& i) { p.lights_curve(i, 3); }, {{128, 128}, {192, 222}, {100, 100}}},
        {"darks 0", [](ImageProcessor& p, Image& i) { p.darks_curve(i, 0); }, {{1, 0}, {63, 0}, {64, 64}}},
        {"highlights 0", [](ImageProcessor& p, Image& i) { p.highlights_curve(i, 0); },
         {{192, 192}, {254, 192}, {255, 255}, {191, 191}}},
        {"specialized identity", [](ImageProcessor& p, Image& i) { p.specialized_s_curve(i, 1, 0.5f); },
         {{0, 0}, {100, 99}, {255, 255}}},
        {"shadows keeps the top", [](ImageProcessor& p, Image& i) { p.shadows_curve(i, 2); },
         {{0, 0}, {128, 128}, {200, 200}}},
        {"midtones keeps both ends", [](ImageProcessor& p, Image& i) { p.midtones_curve(i, 2); },
         {{10, 10}, {250, 250}}},
        {"s curve ends", [](ImageProcessor& p, Image& i) { p.s_curve(i, 2); }, {{0, 0}, {255, 255}, {128, 128}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageProcessor processor(2);
        for (const auto& [in, out] : c.entries) {
            Picture p(1, 1, 3, uint8_t(in));
            c.op(processor, p.image);
            EXPECT_LE(std::abs(int(p.bytes[0]) - out), c.name[0] == 's' && c.name[1] == 'p' ? 1 : 0) << in;
        }
    }
}

TEST(ToneCurves, OvershootingSplineSaturatesAndAlphaRules) {
    ImageProcessor processor(2);
    Picture p(256, 1, 3, 0);
    fillRamp(p);
    processor.lights_curve(p.image, 6);
    for (int i = 200; i <= 250; ++i) EXPECT_GE(p.bytes[size_t(i) * 3], 230) << i;
    Picture rgba(2, 1, 4, 10);
    processor.s_curve(rgba.image, 1);
    EXPECT_EQ(rgba.bytes[3], 10) << "pixel maps leave alpha alone";
    processor.specialized_s_curve(rgba.image, 2, 0.5f);
    EXPECT_EQ(rgba.bytes[3], 255) << "byte maps set alpha to opaque";
}

TEST(ColourOperations, HandWorkedValues) {
    ImageProcessor processor(2);
    auto one = [&](uint8_t value, const std::function<void(Image&)>& op) {
        Picture p(1, 1, 3, value);
        op(p.image);
        return int(p.bytes[0]);
    };
    EXPECT_EQ(one(64, [&](Image& i) { processor.gamma(i, 2); }), 127);
    EXPECT_EQ(one(200, [&](Image& i) { processor.exposure(i, 0); }), 0);
    EXPECT_EQ(one(200, [&](Image& i) { processor.exposure(i, 1.5f); }), 255);
    struct Stretch {
        uint8_t in, out;
    } stretches[] = {{50, 0}, {200, 255}, {125, 127}, {30, 0}, {220, 255}};
    for (auto s : stretches)
        EXPECT_EQ(one(s.in, [&](Image& i) { processor.linear_contrast_stretch(i, 50, 200, true, 0); }), s.out)
            << int(s.in);
    EXPECT_EQ(one(77, [&](Image& i) { processor.linear_contrast_stretch(i, 9, 9, true, 0); }), 77 > 9 ? 255 : 0);
    EXPECT_EQ(one(9, [&](Image& i) { processor.linear_contrast_stretch(i, 9, 9, true, 0); }), 0)
        << "a zero range must not become garbage";

    struct Reference {
        int kelvin;
        RgbColor rgb;
    } references[] = {{6600, {255, 255, 252}}, {6500, {255, 254, 250}}, {10000, {201, 218, 255}}, {1000, {255, 67, 1}}};
    for (auto r : references) EXPECT_EQ(ImageProcessor::temperatureReference(r.kelvin), r.rgb) << r.kelvin;

    Picture grey(2, 2, 3, 90);
    processor.hue(grey.image, 123);
    processor.saturation(grey.image, 0.7f, true);
    for (uint8_t b : grey.bytes) EXPECT_EQ(b, 90);
    Picture colour(1, 1, 3, 0);
    colour.bytes = {200, 100, 50};
    processor.saturation(colour.image, -1, false);
    EXPECT_EQ(colour.bytes, (std::vector<uint8_t>{200, 200, 200}));
}

TEST(ColourOperations, FractionStretchFindsItsLimitsFromTheLuminance) {
    ImageProcessor processor(2);
    Picture p(256, 4, 3, 0);
    fillRamp(p);
    processor.linear_contrast_stretch(p.image, 0.01f, 0.01f, false, 0);
    // low 3 and high 252: 3 -> 0, 4 -> 1, 252 -> 255, 128 -> 128.
    EXPECT_EQ(p.bytes[3 * 3], 0);
    EXPECT_EQ(p.bytes[4 * 3], 1);
    EXPECT_EQ(p.bytes[252 * 3], 255);
    EXPECT_EQ(p.bytes[128 * 3], 128);
}

TEST(Filters, UniformRegionsAndIsolatedPixels) {
    ImageProcessor processor(2);
    struct Case {
        const char* name;
        std::function<void(Image&)> op;
        std::vector<std::pair<int, int>> values;
    } cases[] = {
        {"box 3", [&](Image& i) { processor.box_blur(i, 3); }, {{100, 99}, {255, 255}, {50, 48}}},
        {"box 0", [&](Image& i) { processor.box_blur(i, 0); }, {{100, 0}}},
        {"unsharp", [&](Image& i) { processor.unsharp_masking(i); }, {{100, 109}, {200, 211}, {50, 60}}},
        {"sharpen 1", [&](Image& i) { processor.sharpen(i, 1); }, {{100, 100}, {7, 7}}},
        {"sharpen 2", [&](Image& i) { processor.sharpen(i, 2); }, {{100, 200}, {200, 255}}},
        {"median 1", [&](Image& i) { processor.median_filter(i, 1); }, {{42, 42}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [in, out] : c.values) {
            Picture p(5, 4, 4, uint8_t(in));
            c.op(p.image);
            for (size_t b = 0; b < p.bytes.size(); ++b) EXPECT_EQ(p.bytes[b], b % 4 == 3 ? in : out) << b;
        }
    }
    Picture spot(5, 5, 3, 0);
    spot.bytes[(2 * 5 + 2) * 3] = 255;
    processor.median_filter(spot.image, 3);
    for (uint8_t b : spot.bytes) EXPECT_EQ(b, 0);
    EXPECT_THROW(processor.box_blur(spot.image, -1), std::length_error);
}

TEST(Filters, RaggedKernelsAndEmptyWindowsAreRefusedBeforeAnyPixelChanges) {
    ImageProcessor processor(2);
    Picture p(3, 3, 3, 80);
    EXPECT_THROW(processor.custom_kernel(p.image, {{1, 1, 1}, {1}, {1, 1, 1}}), std::invalid_argument);
    EXPECT_THROW(processor.custom_kernel(p.image, {}), std::invalid_argument);
    EXPECT_THROW(processor.median_filter(p.image, 0), std::invalid_argument);
    EXPECT_THROW(processor.median_filter(p.image, -3), std::invalid_argument);
    EXPECT_THROW(processor.gaussian_blur(p.image, 3, 0), std::invalid_argument);
    for (uint8_t b : p.bytes) EXPECT_EQ(b, 80);
}

TEST(Filters, BandedPathsGiveTheSingleThreadedResult) {
    Picture source(1001, 1000, 3, 0);
    for (size_t i = 0; i < source.bytes.size(); ++i) source.bytes[i] = uint8_t((i * 2654435761u) >> 13);
    const std::vector<std::function<void(ImageProcessor&, Image&)>> ops = {
        [](ImageProcessor& p, Image& i) { p.gaussian_blur(i, 5, 1.5f); },
        [](ImageProcessor& p, Image& i) { p.unsharp_masking(i); },
        [](ImageProcessor& p, Image& i) { p.median_filter(i, 3); },
    };
    for (size_t k = 0; k < ops.size(); ++k) {
        Picture banded(1001, 1000, 3, 0), single(1001, 1000, 3, 0);
        banded.bytes = single.bytes = source.bytes;
        ImageProcessor pool(4), alone(4);
        alone.parallelThreshold = 0xffffffffu;
        ops[k](pool, banded.image);
        ops[k](alone, single.image);
        EXPECT_TRUE(banded.bytes == single.bytes) << k;
        EXPECT_FALSE(banded.bytes == source.bytes) << k;
    }
}

TEST(WhiteBalance, GrayWorldScalesAndDeclines) {
    ImageProcessor processor(2);
    Picture cast(2, 1, 3, 0);
    cast.bytes = {100, 128, 160, 100, 128, 160};
    EXPECT_TRUE(processor.grayWorld(cast.image, false));
    EXPECT_EQ(cast.bytes, (std::vector<uint8_t>{128, 128, 128, 128, 128, 128}));

    Picture strong(2, 1, 3, 0);
    strong.bytes = {20, 128, 200, 40, 120, 220};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(processor.grayWorld(strong.image, true));
    Picture flat(2, 1, 3, 100);
    EXPECT_FALSE(processor.grayWorld(flat.image, true));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Mittelwerte zu weit auseinander: >50 \n Kein Wei\xc3\x9f" "ablgleich durchgef\xc3\xbchrt!\n"
              "Standardabweichung zu klein: < 45 \n Kein Wei\xc3\x9f" "ablgleich durchgef\xc3\xbchrt!\n");
    EXPECT_EQ(strong.bytes[0], 20);
}

TEST(WhiteBalance, SimplestStretchesBetweenPercentiles) {
    ImageProcessor processor(2);
    Picture p(256, 2, 3, 0);
    fillRamp(p);
    EXPECT_TRUE(processor.simplestBalance(p.image, false, 0.01f, 0.01f));
    EXPECT_EQ(p.bytes[2 * 3], 0);
    EXPECT_EQ(p.bytes[253 * 3], 255);
    EXPECT_EQ(p.bytes[255 * 3], 255);
    Picture dark(16, 16, 3, 0);
    for (size_t i = 0; i < dark.bytes.size(); ++i) dark.bytes[i] = uint8_t(i % 60);
    auto before = dark.bytes;
    EXPECT_FALSE(processor.simplestBalance(dark.image, true, 0.01f, 0.01f));
    EXPECT_EQ(dark.bytes, before);
}
