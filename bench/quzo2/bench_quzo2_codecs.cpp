// FLAC, Vorbis and Opus encoding of the same PCM by our writers and by flac, oggenc and opusenc with equal
// settings, and our resampler against libswresample with the same filter, pairs run interleaved.
#include <benchmark/benchmark.h>
#include <unistd.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/RunProgram.h"
#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/flac/CFLACFormat.h"
#include "quzo2/opus/COpusFormat.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "quzo2/vorbis/COGGFormat.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

using namespace quzo2;

namespace {

using kiln::bench::runProgram;

constexpr int32_t kSeconds = 30;
constexpr int32_t kChunkFrames = 4410;

// Music-like stereo PCM: a few partials with slow envelopes, a bass line and some noise, the same each run.
std::vector<int16_t> makeSignal(int32_t rate) {
    std::vector<int16_t> samples(static_cast<size_t>(rate) * kSeconds * 2);
    uint32_t noise = 1;
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = 0.6 + 0.4 * std::sin(2 * M_PI * 0.25 * t);
        double left = 0.0;
        double right = 0.0;
        for (int k = 1; k <= 6; ++k) {
            const double f = 110.0 * k * (1.0 + 0.002 * std::sin(2 * M_PI * 0.1 * k * t));
            left += std::sin(2 * M_PI * f * t) / k;
            right += std::sin(2 * M_PI * f * 1.5 * t + k) / k;
        }
        noise = noise * 1664525u + 1013904223u;
        const double hiss = static_cast<double>(static_cast<int32_t>(noise >> 16) - 32768) / 32768.0 * 0.02;
        samples[2 * i] = static_cast<int16_t>(std::lround(5000.0 * envelope * left + 3000.0 * hiss));
        samples[2 * i + 1] = static_cast<int16_t>(std::lround(5000.0 * envelope * right + 3000.0 * hiss));
    }
    return samples;
}

const std::vector<int16_t>& signalAt(int32_t rate) {
    static const std::vector<int16_t> at44 = makeSignal(44100);
    static const std::vector<int16_t> at48 = makeSignal(48000);
    return rate == 44100 ? at44 : at48;
}

std::filesystem::path workFolder() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / ("bench-quzo2-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

std::string rawInput(int32_t rate) {
    const std::filesystem::path path = workFolder() / ("in" + std::to_string(rate) + ".raw");
    if (!std::filesystem::exists(path)) {
        const std::vector<int16_t>& samples = signalAt(rate);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(samples.data()),
                                                    static_cast<std::streamsize>(samples.size() * 2));
    }
    return path.string();
}

void writeAll(common::IAudioFormat& writer, const std::vector<int16_t>& samples) {
    const size_t step = kChunkFrames * 2;
    for (size_t at = 0; at < samples.size(); at += step) {
        const size_t count = std::min(step, samples.size() - at);
        zimra::P<zimra::IMemoryBlock> block =
            zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(count * 2), samples.data() + at);
        writer.writeAudioChunk(zimra::create<audio::CAudioChunk>(0.0, block));
    }
}

void finish(benchmark::State& state, int32_t rate, const std::filesystem::path& output) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(signalAt(rate).size() * 2));
    state.counters["bytes_out"] = static_cast<double>(std::filesystem::file_size(output));
}

// FLAC: block size 4,608, LPC order 8, partition order 3, mid-side stereo, otherwise level 5.
void BM_FlacOurs(benchmark::State& state) {
    const std::vector<int16_t>& samples = signalAt(44100);
    const auto output = workFolder() / "ours.flac";
    for (auto _ : state) {
        auto writer = zimra::create<flac::CFLACFormat>(audio::createAudioContext(), "quzo2_flac",
                                                       zimra::fromUTF8(output.string()), 44100, 2, 2);
        writer->open();
        writeAll(*writer, samples);
        writer->close();
    }
    finish(state, 44100, output);
}

void BM_FlacReference(benchmark::State& state) {
    const std::string input = rawInput(44100);
    const auto output = workFolder() / "flac.flac";
    for (auto _ : state) {
        runProgram({"flac", "-s", "-f", "--force-raw-format", "--endian=little", "--sign=signed", "--channels=2",
                    "--bps=16", "--sample-rate=44100", "-b", "4608", "-l", "8", "-r", "3,3", "-m", "-o",
                    output.string(), input});
    }
    finish(state, 44100, output);
}

// Vorbis: quality 0.4 (oggenc's -q 4).
void BM_VorbisOurs(benchmark::State& state) {
    const std::vector<int16_t>& samples = signalAt(44100);
    const auto output = workFolder() / "ours.ogg";
    for (auto _ : state) {
        auto writer = zimra::create<vorbis::COGGFormat>(audio::createAudioContext(), "quzo2_vorbis",
                                                        zimra::fromUTF8(output.string()), 44100, 2, 2);
        writer->setAudioQuality(0.4);
        writer->open();
        writeAll(*writer, samples);
        writer->close();
    }
    finish(state, 44100, output);
}

void BM_VorbisReference(benchmark::State& state) {
    const std::string input = rawInput(44100);
    const auto output = workFolder() / "oggenc.ogg";
    for (auto _ : state) {
        runProgram({"oggenc", "-Q", "-r", "--raw-bits=16", "--raw-chan=2", "--raw-rate=44100", "--raw-endianness=0",
                    "-q", "4", "-o", output.string(), input});
    }
    finish(state, 44100, output);
}

// Opus: 128 kbit/s, 60 ms frames, 48 kHz input (no resampling on either side).
void BM_OpusOurs(benchmark::State& state) {
    const std::vector<int16_t>& samples = signalAt(48000);
    const auto output = workFolder() / "ours.opus";
    for (auto _ : state) {
        auto writer = zimra::create<opus::COpusFormat>(audio::createAudioContext(), "quzo2_opus",
                                                       zimra::fromUTF8(output.string()), 48000, 2, 2);
        writer->setAudioBitRate(128000, -1, -1);
        writer->open();
        writeAll(*writer, samples);
        writer->close();
    }
    finish(state, 48000, output);
}

void BM_OpusReference(benchmark::State& state) {
    const std::string input = rawInput(48000);
    const auto output = workFolder() / "opusenc.opus";
    for (auto _ : state) {
        runProgram({"opusenc", "--quiet", "--raw", "--raw-bits", "16", "--raw-rate", "48000", "--raw-chan", "2",
                    "--bitrate", "128", "--framesize", "60", input, output.string()});
    }
    finish(state, 48000, output);
}

// Resampling 44.1 kHz stereo to 48 kHz: 16 taps, 1,024 phases, no interpolation, cutoff 1.0.
void BM_ResampleOurs(benchmark::State& state) {
    const std::vector<int16_t>& samples = signalAt(44100);
    int64_t produced = 0;
    for (auto _ : state) {
        auto converter = zimra::create<samplerateconverter::CSampleRateConverter>(44100, 2, 2, 48000, 2, 2, nullptr,
                                                                                  false);
        const size_t step = kChunkFrames * 2;
        for (size_t at = 0; at < samples.size(); at += step) {
            const size_t count = std::min(step, samples.size() - at);
            produced += converter->convert(reinterpret_cast<const uint8_t*>(samples.data() + at),
                                           static_cast<int32_t>(count * 2), -1)->getSize();
        }
        produced += converter->flush()->getSize();
    }
    benchmark::DoNotOptimize(produced);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples.size() * 2));
}

void BM_ResampleSwr(benchmark::State& state) {
    const std::vector<int16_t>& samples = signalAt(44100);
    std::vector<int16_t> out(kChunkFrames * 2 * 2 + 4096);
    int64_t produced = 0;
    for (auto _ : state) {
        SwrContext* swr = swr_alloc();
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_opt_set_chlayout(swr, "in_chlayout", &stereo, 0);
        av_opt_set_chlayout(swr, "out_chlayout", &stereo, 0);
        av_opt_set_int(swr, "in_sample_rate", 44100, 0);
        av_opt_set_int(swr, "out_sample_rate", 48000, 0);
        av_opt_set_sample_fmt(swr, "in_sample_fmt", AV_SAMPLE_FMT_S16, 0);
        av_opt_set_sample_fmt(swr, "out_sample_fmt", AV_SAMPLE_FMT_S16, 0);
        av_opt_set_int(swr, "filter_size", 16, 0);
        av_opt_set_int(swr, "phase_shift", 10, 0);
        av_opt_set_int(swr, "linear_interp", 0, 0);
        av_opt_set_double(swr, "cutoff", 1.0, 0);
        av_opt_set_int(swr, "exact_rational", 0, 0);
        swr_init(swr);
        const size_t step = kChunkFrames * 2;
        for (size_t at = 0; at < samples.size(); at += step) {
            const int count = static_cast<int>(std::min(step, samples.size() - at) / 2);
            const uint8_t* in = reinterpret_cast<const uint8_t*>(samples.data() + at);
            uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
            produced += swr_convert(swr, &target, static_cast<int>(out.size() / 2), &in, count);
        }
        uint8_t* target = reinterpret_cast<uint8_t*>(out.data());
        produced += swr_convert(swr, &target, static_cast<int>(out.size() / 2), nullptr, 0);
        swr_free(&swr);
    }
    benchmark::DoNotOptimize(produced);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(samples.size() * 2));
}

BENCHMARK(BM_FlacOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlacReference)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorbisReference)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpusOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpusReference)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResampleSwr)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

// Repetitions run interleaved in random order, so that ours and the reference share the machine's moods.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {interleave.data(), repetitions.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(workFolder(), ignored);
    return 0;
}
