// The sample-rate converter: widths, the channel table, time stamps, and the resampler against libswresample.
#include "quzo2/samplerateconverter/CSampleRateConverter.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Quzo2TestSupport.h"
#include "zimra/CError.h"

using namespace quzo2;
using samplerateconverter::CSampleRateConverter;
using quzo2test::utf8;

namespace {

zimra::P<CSampleRateConverter> converterOf(int32_t sourceRate, int32_t sourceChannels, int32_t sourceWidth,
                                           int32_t targetRate, int32_t targetChannels, int32_t targetWidth = 2) {
    return zimra::create<CSampleRateConverter>(sourceRate, sourceChannels, sourceWidth, targetRate, targetChannels,
                                               targetWidth, nullptr, false);
}

std::vector<int16_t> samplesOf(audio::IAudioChunk& chunk) {
    std::vector<int16_t> samples(static_cast<size_t>(chunk.getSize()) / 2);
    std::memcpy(samples.data(), chunk.getData(), samples.size() * 2);
    return samples;
}

std::vector<int16_t> convertFrame(int32_t sourceChannels, int32_t targetChannels, int32_t configuration,
                                  const std::vector<int16_t>& frame) {
    auto converter = converterOf(44100, sourceChannels, 2, 44100, targetChannels);
    auto chunk = converter->convert(reinterpret_cast<const uint8_t*>(frame.data()),
                                    static_cast<int32_t>(frame.size() * 2), configuration);
    return samplesOf(*chunk);
}

std::string errorOf(int32_t sourceChannels, int32_t targetChannels) {
    auto converter = converterOf(44100, sourceChannels, 2, 44100, targetChannels);
    std::vector<int16_t> frame(static_cast<size_t>(sourceChannels), 1);
    try {
        converter->convert(reinterpret_cast<const uint8_t*>(frame.data()), sourceChannels * 2, -1);
    } catch (const zimra::CError& e) {
        return utf8(e.getMessage());
    }
    return "no error";
}

}  // namespace

TEST(CSampleRateConverter, ChannelTableRows) {
    const int16_t h = 7071;  // 0.7071... x 10000, truncated
    // The saturating mix as the table defines it.
    const auto mix = [](int32_t t, int32_t x) -> int16_t {
        if (t < 0 && x < 0)
            return static_cast<int16_t>(t + x + (t * x) / 32768);
        if (t > 0 && x > 0)
            return static_cast<int16_t>(t + x - (t * x) / 32767);
        return static_cast<int16_t>(t + x);
    };
    struct Row {
        int32_t sources;
        int32_t targets;
        int32_t configuration;
        std::vector<int16_t> in;
        std::vector<int16_t> out;
    };
    const std::vector<Row> rows = {
        {1, 1, -1, {5}, {5}},
        {1, 2, -1, {5}, {5, 5}},
        {1, 3, -1, {5}, {0, 0, 5}},
        {1, 6, -1, {5}, {0, 0, 5, 0, 0, 0}},
        {2, 1, -1, {20000, 20000}, {27793}},
        {2, 1, -1, {-20000, -20000}, {-27793}},
        {2, 1, -1, {-20000, 20000}, {0}},
        {2, 2, -1, {1, 2}, {1, 2}},
        {2, 3, -1, {1, 2}, {1, 2, 0}},
        {2, 6, -1, {1, 2}, {1, 2, 0, 0, 0, 0}},
        {3, 1, -1, {1, 2, 3}, {6}},
        {3, 2, -1, {100, 200, 10000}, {mix(h, 100), mix(h, 200)}},
        {3, 3, -1, {1, 2, 3}, {1, 2, 3}},
        {3, 6, 4, {1, 2, 3}, {1, 2, 0, 0, 3, 3}},
        {3, 6, 7, {1, 2, 3}, {1, 2, 3, 0, 0, 0}},
        {3, 6, -1, {1, 2, 3}, {1, 2, 3, 0, 0, 0}},
        {4, 2, 5, {1, 2, 10000, 10000}, {mix(mix(1, h), h), mix(mix(2, h), h)}},
        {4, 2, -1, {-1, -2, -10000, 10000}, {static_cast<int16_t>(-1 - h), static_cast<int16_t>(-2 + h)}},
        {4, 4, -1, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {4, 6, -1, {1, 2, 3, 4}, {1, 2, 0, 0, 3, 4}},
        {4, 6, 5, {1, 2, 3, 4}, {1, 2, 3, 0, 4, 4}},
        {5, 2, -1, {0, 0, 10000, -10000, 10000}, {mix(h, -h), mix(h, h)}},
        {5, 5, -1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {5, 6, -1, {1, 2, 3, 4, 5}, {1, 2, 3, 0, 4, 5}},
        {6, 1, -1, {1, 2, 3, 1000, 4, 5}, {15}},
        {6, 2, -1, {0, 0, 0, 30000, 0, 0}, {0, 0}},
        {6, 3, -1, {1, 2, 3, 9, 0, 0}, {1, 2, 3}},
        {6, 6, -1, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
        {8, 2, -1, {1, 2, 0, 9, 0, 0, 30000, 30000}, {1, 2}},
        {8, 6, -1, {1, 2, 3, 4, 0, 0, 10000, -10000}, {1, 2, 3, 4, h, static_cast<int16_t>(-h)}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(convertFrame(row.sources, row.targets, row.configuration, row.in), row.out)
            << row.sources << " -> " << row.targets << " configuration " << row.configuration;
    }
}

TEST(CSampleRateConverter, MissingConversionsAndBadLayoutsThrow) {
    EXPECT_EQ(errorOf(7, 2), "CSampleRateConverter: no suitable ChannelConversion found for 7 -> 2");
    EXPECT_EQ(errorOf(2, 4), "CSampleRateConverter: no suitable ChannelConversion found for 2 -> 4");
    EXPECT_EQ(errorOf(0, 2), "CSampleRateConverter: source channel count should not be zero");
    const uint8_t bytes[10] = {};
    EXPECT_THROW(converterOf(44100, 2, 0, 44100, 2)->convert(bytes, 10, -1), zimra::CError);
    try {
        converterOf(44100, 1, 5, 44100, 1)->convert(bytes, 10, -1);
        FAIL();
    } catch (const zimra::CError& e) {
        EXPECT_EQ(utf8(e.getMessage()), "CSampleRateConverter: could not convert samples to short SrcBytesPerSample 5");
    }
}

TEST(CSampleRateConverter, SampleWidthsBecomeSixteenBits) {
    const uint8_t wide24[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(samplesOf(*converterOf(8000, 1, 3, 8000, 1)->convert(wide24, 3, -1)),
              (std::vector<int16_t>{0x5634}));
    const uint8_t narrow[] = {0, 128, 255};
    EXPECT_EQ(samplesOf(*converterOf(8000, 1, 1, 8000, 1)->convert(narrow, 3, -1)),
              (std::vector<int16_t>{-32768, 0, 32512}));
    const int32_t wide32[] = {0x7FFF0000, -65536};
    EXPECT_EQ(samplesOf(*converterOf(8000, 1, 4, 8000, 1)->convert(reinterpret_cast<const uint8_t*>(wide32), 8, -1)),
              (std::vector<int16_t>{32767, -1}));
    const int16_t full[] = {-32768, 0, 32767};
    auto toBytes = converterOf(8000, 1, 2, 8000, 1, 1)->convert(reinterpret_cast<const uint8_t*>(full), 6, -1);
    ASSERT_EQ(toBytes->getSize(), 3);
    EXPECT_EQ(toBytes->getData()[0], 0);
    EXPECT_EQ(toBytes->getData()[1], 127);
    EXPECT_EQ(toBytes->getData()[2], 254);  // (32767 / 65535 + 0.5) x 255, truncated
}

TEST(CSampleRateConverter, PlanarOutputHoldsChannelsOneAfterAnother) {
    auto converter =
        zimra::create<CSampleRateConverter>(8000, 2, 2, 8000, 2, 2, nullptr, true);
    const std::vector<int16_t> in = {1, 2, 3, 4, 5, 6};
    auto chunk = converter->convert(reinterpret_cast<const uint8_t*>(in.data()), 12, -1);
    EXPECT_EQ(samplesOf(*chunk), (std::vector<int16_t>{1, 3, 5, 2, 4, 6}));
}

TEST(CSampleRateConverter, TimestampsCountProducedFrames) {
    auto converter = converterOf(8000, 1, 2, 8000, 1);
    const std::vector<int16_t> in(800, 7);
    auto first = converter->convert(reinterpret_cast<const uint8_t*>(in.data()), 1600, -1);
    auto second = converter->convert(reinterpret_cast<const uint8_t*>(in.data()), 1600, -1);
    EXPECT_EQ(first->getTimestamp(), 0.0);
    EXPECT_DOUBLE_EQ(second->getTimestamp(), 0.1);
    // An empty input gives an empty chunk at the current time and injects nothing.
    auto empty = converter->convert(nullptr, 0, -1);
    EXPECT_EQ(empty->getSize(), 0);
    EXPECT_DOUBLE_EQ(empty->getTimestamp(), 0.2);
    converter->setStartTime(10.0);
    EXPECT_TRUE(converter->hasStartTime());
    EXPECT_EQ(converter->convert(reinterpret_cast<const uint8_t*>(in.data()), 1600, -1)->getTimestamp(), 10.0);
}

TEST(CSampleRateConverter, FloatSamples) {
    const uint8_t bytes[] = {0, 128, 255};
    auto floats = CSampleRateConverter::toFloatSamples(nullptr, 1, bytes, 3);
    const float* f = reinterpret_cast<const float*>(floats->getData());
    EXPECT_EQ(floats->getSize(), 12);
    EXPECT_FLOAT_EQ(f[0], -1.0f);
    EXPECT_FLOAT_EQ(f[1], 0.0f);
    EXPECT_FLOAT_EQ(f[2], 127.0f / 128.0f);
    const int16_t shorts[] = {-32768, 16384};
    auto fromShorts = CSampleRateConverter::toFloatSamples(nullptr, 2, reinterpret_cast<const uint8_t*>(shorts), 4);
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(fromShorts->getData())[0], -1.0f);
    EXPECT_FLOAT_EQ(reinterpret_cast<const float*>(fromShorts->getData())[1], 0.5f);
}

namespace {

// A mono sine sweep from 20 Hz to 20 kHz.
std::vector<int16_t> sweep(int32_t rate, int32_t frames) {
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    double phase = 0.0;
    for (int32_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / frames;
        const double frequency = 20.0 * std::pow(1000.0, t);
        phase += 2.0 * M_PI * frequency / rate;
        samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::lround(16000.0 * std::sin(phase)));
    }
    return samples;
}

std::vector<int16_t> swrResample(const std::vector<int16_t>& in, int32_t inRate, int32_t outRate) {
    SwrContext* swr = swr_alloc();
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    av_opt_set_chlayout(swr, "in_chlayout", &mono, 0);
    av_opt_set_chlayout(swr, "out_chlayout", &mono, 0);
    av_opt_set_int(swr, "in_sample_rate", inRate, 0);
    av_opt_set_int(swr, "out_sample_rate", outRate, 0);
    av_opt_set_sample_fmt(swr, "in_sample_fmt", AV_SAMPLE_FMT_S16, 0);
    av_opt_set_sample_fmt(swr, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0);
    av_opt_set_int(swr, "filter_size", 16, 0);
    av_opt_set_int(swr, "phase_shift", 10, 0);
    av_opt_set_int(swr, "linear_interp", 0, 0);
    av_opt_set_double(swr, "cutoff", 1.0, 0);
    av_opt_set_int(swr, "exact_rational", 0, 0);
    EXPECT_GE(swr_init(swr), 0);
    std::vector<int16_t> out(in.size() * static_cast<size_t>(outRate) / static_cast<size_t>(inRate) + 1024);
    const uint8_t* source = reinterpret_cast<const uint8_t*>(in.data());
    uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
    const int made = swr_convert(swr, &target, static_cast<int>(out.size()), &source, static_cast<int>(in.size()));
    target = reinterpret_cast<uint8_t*>(out.data() + made);
    const int flushed = swr_convert(swr, &target, static_cast<int>(out.size()) - made, nullptr, 0);
    swr_free(&swr);
    out.resize(static_cast<size_t>(made + flushed));
    return out;
}

std::vector<int16_t> ourResample(const std::vector<int16_t>& in, int32_t inRate, int32_t outRate) {
    auto converter = converterOf(inRate, 1, 2, outRate, 1);
    std::vector<int16_t> out;
    size_t position = 0;
    size_t piece = 1;
    while (position < in.size()) {
        // Uneven chunks, from single frames to several thousand, as sources deliver them.
        const size_t count = std::min(piece, in.size() - position);
        auto chunk = converter->convert(reinterpret_cast<const uint8_t*>(in.data() + position),
                                        static_cast<int32_t>(count * 2), -1);
        const std::vector<int16_t> samples = samplesOf(*chunk);
        out.insert(out.end(), samples.begin(), samples.end());
        position += count;
        piece = piece * 3 % 7919 + 1;
    }
    const std::vector<int16_t> rest = samplesOf(*converter->flush());
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

double snrDecibels(const std::vector<int16_t>& reference, const std::vector<int16_t>& test) {
    double signal = 0.0;
    double noise = 0.0;
    for (size_t i = 0; i < std::min(reference.size(), test.size()); ++i) {
        signal += static_cast<double>(reference[i]) * reference[i];
        const double difference = static_cast<double>(test[i]) - reference[i];
        noise += difference * difference;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-9));
}

}  // namespace

TEST(CSampleRateConverter, SweepMatchesLibswresampleAndLosesNothingAtTheEnd) {
    struct Case {
        int32_t inRate;
        int32_t outRate;
    };
    for (const Case c : {Case{44100, 48000}, Case{48000, 44100}, Case{22050, 48000}}) {
        const std::vector<int16_t> in = sweep(c.inRate, c.inRate * 3 + 17);
        const std::vector<int16_t> reference = swrResample(in, c.inRate, c.outRate);
        const std::vector<int16_t> ours = ourResample(in, c.inRate, c.outRate);
        const size_t expected = (in.size() * static_cast<size_t>(c.outRate) + static_cast<size_t>(c.inRate) - 1) /
                                static_cast<size_t>(c.inRate);
        EXPECT_EQ(ours.size(), expected) << c.inRate << " -> " << c.outRate;
        EXPECT_EQ(reference.size(), expected);
        const double snr = snrDecibels(reference, ours);
        EXPECT_GT(snr, 80.0) << c.inRate << " -> " << c.outRate;
        std::printf("[ sweep %d -> %d: SNR %.1f dB against libswresample ]\n", c.inRate, c.outRate, snr);
    }
}

TEST(CSampleRateConverter, ShortStreamsComeOutWhole) {
    for (const int32_t frames : {1, 5, 40}) {
        const std::vector<int16_t> in(static_cast<size_t>(frames), 1000);
        const std::vector<int16_t> out = ourResample(in, 44100, 48000);
        EXPECT_EQ(out.size(), (static_cast<size_t>(frames) * 48000 + 44099) / 44100);
        for (const int16_t sample : out)
            EXPECT_NEAR(sample, 1000, 2);
    }
}

TEST(CSampleRateConverter, EqualRatesPassBitForBit) {
    const std::vector<int16_t> in = quzo2test::testSignal(1000, 2, 48000);
    auto converter = converterOf(48000, 2, 2, 48000, 2);
    auto chunk = converter->convert(reinterpret_cast<const uint8_t*>(in.data()), static_cast<int32_t>(in.size() * 2), -1);
    EXPECT_EQ(samplesOf(*chunk), in);
    EXPECT_EQ(converter->flush()->getSize(), 0);
}
