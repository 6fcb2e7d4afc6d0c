// Gamma, a levels stretch and a 5-tap box blur over a 24-megapixel RGB picture: the engine against ImageMagick's
// convert doing the same three operations on the same raw pixels, registered as pairs so repetitions interleave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/RunProgram.h"
#include "yrq/ImageProcessor.h"

namespace {

using kiln::bench::runProgram;

constexpr uint32_t kWidth = 6000, kHeight = 4000;

const std::vector<uint8_t>& picture() {
    static const std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(size_t(kWidth) * kHeight * 3);
        uint32_t noise = 1;
        for (uint32_t y = 0; y < kHeight; ++y)
            for (uint32_t x = 0; x < kWidth; ++x) {
                noise = noise * 1664525u + 1013904223u;
                uint8_t* px = &p[(size_t(y) * kWidth + x) * 3];
                px[0] = uint8_t((x * 255 / kWidth + (noise >> 28)) & 0xff);
                px[1] = uint8_t((y * 255 / kHeight + (noise >> 27)) & 0xff);
                px[2] = uint8_t(((x + y) * 127 / kHeight + (noise >> 26)) & 0xff);
            }
        return p;
    }();
    return pixels;
}

std::filesystem::path rawInput() {
    static const std::filesystem::path path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("bench-autocorrect-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        auto file = dir / "in.rgb";
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(picture().data()), std::streamsize(picture().size()));
        return file;
    }();
    return path;
}

void BM_AutocorrectOurs(benchmark::State& state) {
    yrq::ImageProcessor processor;
    std::vector<uint8_t> work;
    for (auto _ : state) {
        work = picture();
        yrq::Image image(kWidth, kHeight, 0, work.data());
        processor.gamma(image, 2.2f);
        processor.linear_contrast_stretch(image, 50, 200, true, 0);
        processor.box_blur(image, 5);
        benchmark::DoNotOptimize(work.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture().size()));
}

// ImageMagick reads and writes raw RGB, so its figure includes moving 72 MB through a file each way.
void BM_AutocorrectImageMagick(benchmark::State& state) {
    const std::string in = rawInput().string();
    const std::string out = (rawInput().parent_path() / "out.rgb").string();
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    for (auto _ : state)
        runProgram({"convert", "-size", size, "-depth", "8", "rgb:" + in, "-gamma", "2.2", "-level",
                    "19.6078431%,78.4313725%", "-define", "convolve:scale=!", "-morphology", "Convolve",
                    "5x1:1,1,1,1,1", "-morphology", "Convolve", "1x5:1,1,1,1,1", "-depth", "8", "rgb:" + out});
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture().size()));
}

}  // namespace

BENCHMARK(BM_AutocorrectOurs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AutocorrectImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
