// 30 s of stereo 44.1 kHz PCM to a 192 kbit/s constant-bit-rate MP3: the plug-in's writer against the lame
// command line (-b 192 --cbr, raw input), registered as a pair so repetitions interleave.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/RunProgram.h"
#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/lame/CMP3Format.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/posix/CPathes.h"

namespace {

using kiln::bench::runProgram;

constexpr int32_t kRate = 44100, kSeconds = 30, kChunkFrames = 4410;

const std::vector<int16_t>& signal() {
    static const std::vector<int16_t> samples = [] {
        std::vector<int16_t> s(size_t(kRate) * kSeconds * 2);
        uint32_t noise = 1;
        for (size_t i = 0; i < s.size() / 2; ++i) {
            const double t = double(i) / kRate;
            noise = noise * 1664525u + 1013904223u;
            const double hiss = double(int32_t(noise >> 16) - 32768) / 32768.0 * 300.0;
            s[2 * i] = int16_t(std::lround(6000.0 * std::sin(2 * M_PI * 220.0 * t) + hiss));
            s[2 * i + 1] = int16_t(std::lround(5000.0 * std::sin(2 * M_PI * 330.0 * t + 1.0) + hiss));
        }
        return s;
    }();
    return samples;
}

std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("bench-lame-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::ofstream(d / "in.raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(signal().data()), std::streamsize(signal().size() * 2));
        return d;
    }();
    return dir;
}

void BM_Mp3Ours(benchmark::State& state) {
    const auto out = folder() / "ours.mp3";
    for (auto _ : state) {
        auto writer = zimra::create<quzo2::lame::CMP3Format>(quzo2::audio::createAudioContext(),
                                                             zimra::String(u"quzo2_lame"),
                                                             zimra::posix::CPathes::uriOfPath(out.string())->toString(),
                                                             kRate, 2, 2);
        writer->setAudioBitRate(192000, 0, 0);
        writer->open();
        const auto& s = signal();
        for (size_t at = 0; at < s.size(); at += kChunkFrames * 2) {
            const size_t count = std::min<size_t>(kChunkFrames * 2, s.size() - at);
            auto block = zimra::create<zimra::CMemoryBlock>(int32_t(count * 2), s.data() + at);
            writer->writeAudioChunk(zimra::create<quzo2::audio::CAudioChunk>(0.0, block));
        }
        writer->close();
    }
    state.counters["bytes_out"] = double(std::filesystem::file_size(out));
}

void BM_Mp3LameCommandLine(benchmark::State& state) {
    const std::string in = (folder() / "in.raw").string(), out = (folder() / "lame.mp3").string();
    for (auto _ : state)
        runProgram({"lame", "--quiet", "-r", "-s", "44.1", "--bitwidth", "16", "--signed", "--little-endian", "-m",
                    "j", "-b", "192", "--cbr", in, out});
    state.counters["bytes_out"] = double(std::filesystem::file_size(out));
}

}  // namespace

BENCHMARK(BM_Mp3Ours)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mp3LameCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
