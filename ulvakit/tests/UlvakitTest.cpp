// The audio-tools library as the program reaches it: loaded at run time, through its three exports.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "ulvakit/Ulvakit.h"

namespace {

class Library {
public:
    Library() : handle(dlopen(ULVAKIT_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {}
    ~Library() {
        if (handle)
            dlclose(handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    template <class T>
    T symbol(const char* name) const {
        return reinterpret_cast<T>(dlsym(handle, name));
    }
    void* handle;
};

std::vector<int16_t> stereoSine(double frequency, double decibels, int32_t rate, double seconds) {
    const double amplitude = 32767.0 * std::pow(10.0, decibels / 20.0);
    std::vector<int16_t> samples(static_cast<size_t>(rate * seconds) * 2);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const int16_t value = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
        samples[2 * i] = samples[2 * i + 1] = value;
    }
    return samples;
}

double levelDecibels(const std::vector<int16_t>& samples, size_t skip) {
    double sum = 0.0;
    for (size_t i = skip; i < samples.size(); ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return 10.0 * std::log10(sum / static_cast<double>(samples.size() - skip));
}

}  // namespace

TEST(Ulvakit, ExportsOnlyItsThreeFunctions) {
    Library library;
    ASSERT_NE(library.handle, nullptr) << dlerror();
    EXPECT_NE(library.symbol<void* (*)()>("createEqualizer"), nullptr);
    EXPECT_NE(library.symbol<void* (*)()>("createNormalizeAnalysator"), nullptr);
    EXPECT_NE(library.symbol<double (*)(double)>("convertDeltaDBValue"), nullptr);
    KILN_REQUIRE_TOOL("nm");
    const auto symbols = kiln::test::runTool({"nm", "-D", "--defined-only", ULVAKIT_LIBRARY});
    std::vector<std::string> names;
    size_t at = 0;
    while (at < symbols.out.size()) {
        const size_t end = symbols.out.find('\n', at);
        const std::string line = symbols.out.substr(at, end - at);
        at = end == std::string::npos ? symbols.out.size() : end + 1;
        const size_t space = line.rfind(' ');
        if (space != std::string::npos && line.find(" T ") != std::string::npos)
            names.push_back(line.substr(space + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"convertDeltaDBValue", "createEqualizer", "createNormalizeAnalysator"}));
}

TEST(Ulvakit, EqualiserPresetsShapeTheSpectrum) {
    Library library;
    auto create = library.symbol<void* (*)()>("createEqualizer");
    ASSERT_NE(create, nullptr);
    auto* equalizer = static_cast<ulvakit::IEqualizer*>(create());
    ASSERT_EQ(equalizer->init(44100, 2, 16), 0);
    EXPECT_EQ(equalizer->getPresetCount(), 19);
    EXPECT_STREQ(equalizer->getPresetName(0), "Flat");
    EXPECT_EQ(equalizer->getPresetName(19), nullptr);

    // Flat passes every sample unchanged.
    std::vector<int16_t> music = stereoSine(440.0, -6.0, 44100, 0.5);
    std::vector<int16_t> copy = music;
    ASSERT_EQ(equalizer->process(copy.data(), static_cast<int32_t>(copy.size() * 2)), 0);
    EXPECT_EQ(copy, music);

    // "Bass Lift" raises 63 Hz by several dB and leaves 8 kHz alone; an unknown preset keeps it.
    ASSERT_EQ(equalizer->selectPreset(1), 0);
    EXPECT_EQ(equalizer->selectPreset(19), -1);
    for (const auto& [frequency, low, high] : {std::tuple{62.5, 4.5, 7.5}, std::tuple{8000.0, -0.5, 0.5}}) {
        equalizer->reset();
        std::vector<int16_t> tone = stereoSine(frequency, -20.0, 44100, 1.0);
        const double before = levelDecibels(tone, 8820);
        ASSERT_EQ(equalizer->process(tone.data(), static_cast<int32_t>(tone.size() * 2)), 0);
        const double gain = levelDecibels(tone, 8820) - before;
        EXPECT_GT(gain, low) << frequency;
        EXPECT_LT(gain, high) << frequency;
    }
    EXPECT_EQ(equalizer->init(44100, 9, 16), -1);
    equalizer->release();
}

TEST(Ulvakit, LoudnessMatchesFfmpegsEbur128) {
    KILN_REQUIRE_TOOL("ffmpeg");
    Library library;
    auto create = library.symbol<void* (*)()>("createNormalizeAnalysator");
    ASSERT_NE(create, nullptr);
    // A 1 kHz sine at -20 dBFS in both channels reads -20 LUFS by the standard's own test.
    for (const int32_t rate : {44100, 48000}) {
        auto* analyser = static_cast<ulvakit::INormalizeAnalysator*>(create());
        ASSERT_EQ(analyser->init(2, 2, rate), 0);
        const std::vector<int16_t> tone = stereoSine(1000.0, -20.0, rate, 5.0);
        ASSERT_EQ(analyser->analyse(tone.data(), static_cast<int32_t>(tone.size() * 2)), 0);
        EXPECT_NEAR(analyser->getLevel(), -20.0, 0.1) << rate;
        analyser->release();
    }
    // A signal with quiet and loud parts, against ffmpeg's ebur128 filter.
    std::vector<int16_t> mixed;
    for (int part = 0; part < 6; ++part) {
        const std::vector<int16_t> piece = stereoSine(120.0 * (part + 1), part % 2 ? -30.0 : -12.0, 48000, 1.0);
        mixed.insert(mixed.end(), piece.begin(), piece.end());
    }
    auto* analyser = static_cast<ulvakit::INormalizeAnalysator*>(create());
    ASSERT_EQ(analyser->init(2, 2, 48000), 0);
    for (size_t at = 0; at < mixed.size(); at += 3000)
        analyser->analyse(mixed.data() + at, static_cast<int32_t>(std::min<size_t>(3000, mixed.size() - at) * 2));
    const double ours = analyser->getLevel();
    analyser->release();
    const auto reference = kiln::test::runTool(
        {"ffmpeg", "-hide_banner", "-nostats", "-f", "s16le", "-ar", "48000", "-ac", "2", "-i", "-", "-af", "ebur128",
         "-f", "null", "-"},
        std::string(reinterpret_cast<const char*>(mixed.data()), mixed.size() * 2));
    const size_t summary = reference.err.rfind("Integrated loudness:");
    ASSERT_NE(summary, std::string::npos) << reference.err;
    const size_t value = reference.err.find("I:", summary);
    const double theirs = std::stod(reference.err.substr(value + 2));
    EXPECT_NEAR(ours, theirs, 0.2);

    auto* silent = static_cast<ulvakit::INormalizeAnalysator*>(create());
    silent->init(2, 2, 44100);
    std::vector<int16_t> nothing(44100 * 2, 0);
    silent->analyse(nothing.data(), static_cast<int32_t>(nothing.size() * 2));
    EXPECT_EQ(silent->getLevel(), -70.0);
    silent->release();
}

TEST(Ulvakit, DeltaDecibelsBecomeASixteenDotSixteenFactor) {
    Library library;
    auto convert = library.symbol<double (*)(double)>("convertDeltaDBValue");
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert(0.0), 65536.0);
    EXPECT_NEAR(convert(20.0 * std::log10(2.0)), 131072.0, 1e-6);
    EXPECT_NEAR(convert(-20.0 * std::log10(2.0)), 32768.0, 1e-6);
}
