// Benchmarks of the byte streams: buffered stream throughput, and Base64 next to coreutils base64 on the same data.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "zimra/CBase64InStream.h"
#include "zimra/CBase64OutStream.h"
#include "zimra/CBufferedIOStream.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"

extern char** environ;

using namespace zimra;

namespace {

constexpr int64_t kBase64Bytes = int64_t{256} << 20;

// Discards what is written: the encoder's own work is what is measured.
class NullOutStream : public CObject, public virtual IOutStream {
public:
    int64_t getPosition() override { return written; }
    int64_t getSize() override { return written; }
    bool isClosed() override { return false; }
    void close() override {}
    P<IURI> getURI() override { return nullptr; }
    void writeFully(const void*, int32_t n) override { written += n; }
    int32_t write(const void*, int32_t n) override {
        written += n;
        return n;
    }
    void flush() override {}
    int64_t written = 0;
};

// The benchmark data, made once: random bytes, their Base64 text (padded, as coreutils writes it), and both in
// temporary files for coreutils to read.
struct Base64Data {
    std::vector<uint8_t> bytes;
    std::string text;
    std::filesystem::path folder;
    std::filesystem::path bytesFile;
    std::filesystem::path textFile;

    Base64Data() {
        bytes.resize(static_cast<size_t>(kBase64Bytes));
        std::mt19937_64 random(42);
        for (size_t i = 0; i < bytes.size(); i += 8) {
            const uint64_t value = random();
            std::memcpy(bytes.data() + i, &value, 8);
        }
        text.resize(static_cast<size_t>(CBase64OutStream::encodedLength(kBase64Bytes)));
        CBase64OutStream::encode(bytes.data(), kBase64Bytes, text.data());
        while (text.size() % 4)
            text += '=';
        char pattern[] = "/tmp/bench_zimra_base64_XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        bytesFile = folder / "data.bin";
        textFile = folder / "data.b64";
        std::ofstream(bytesFile, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
        std::ofstream(textFile, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    ~Base64Data() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

Base64Data& data() {
    static Base64Data shared;
    return shared;
}

// Runs the program with its output to /dev/null and returns the wall time in seconds.
double timeProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + argv[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto stop = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed");
    return std::chrono::duration<double>(stop - start).count();
}

void BM_BufferedStreamThroughput(benchmark::State& state) {
    const int32_t chunk = static_cast<int32_t>(state.range(0));
    std::vector<uint8_t> in(static_cast<size_t>(chunk), 0x5A);
    std::vector<uint8_t> out(static_cast<size_t>(chunk));
    P<CBufferedIOStream> stream = create<CBufferedIOStream>();
    constexpr int64_t kPerIteration = int64_t{64} << 20;
    for (auto _ : state) {
        // The producer stays a few writes ahead of the consumer, as a decoder feeding a writer does.
        int64_t moved = 0;
        for (int i = 0; i < 4; ++i)
            stream->writeFully(in.data(), chunk);
        while (moved < kPerIteration) {
            stream->writeFully(in.data(), chunk);
            stream->readFully(out.data(), chunk);
            moved += chunk;
        }
        stream->clear();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * kPerIteration);
}
BENCHMARK(BM_BufferedStreamThroughput)->Arg(4096)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_Base64Encode_Streams(benchmark::State& state) {
    Base64Data& shared = data();
    for (auto _ : state) {
        P<NullOutStream> sink = create<NullOutStream>();
        {
            P<CBase64OutStream> out = create<CBase64OutStream>(P<IOutStream>(sink));
            // Handed over in 1 MiB writes, as a reader of a file would.
            for (int64_t at = 0; at < kBase64Bytes; at += 1 << 20)
                out->writeFully(shared.bytes.data() + at, 1 << 20);
            out->flush();
        }
        benchmark::DoNotOptimize(sink->written);
    }
    state.SetBytesProcessed(state.iterations() * kBase64Bytes);
}
BENCHMARK(BM_Base64Encode_Streams)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Base64Encode_Coreutils(benchmark::State& state) {
    Base64Data& shared = data();
    for (auto _ : state)
        state.SetIterationTime(timeProcess({"base64", "-w0", shared.bytesFile.string()}));
    state.SetBytesProcessed(state.iterations() * kBase64Bytes);
}
BENCHMARK(BM_Base64Encode_Coreutils)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_Base64Decode_Streams(benchmark::State& state) {
    Base64Data& shared = data();
    P<IMemoryBlock> text = create<CMemoryBlock>(static_cast<int32_t>(shared.text.size()), shared.text.data());
    std::vector<uint8_t> buffer(1 << 20);
    for (auto _ : state) {
        P<CMemoryIOStream> source = create<CMemoryIOStream>(text);
        P<CBase64InStream> in = create<CBase64InStream>(P<IInStream>(source));
        int64_t total = 0;
        for (int32_t n; (n = in->read(buffer.data(), static_cast<int32_t>(buffer.size()))) > 0;)
            total += n;
        if (total != kBase64Bytes)
            state.SkipWithError("decoded size differs");
    }
    state.SetBytesProcessed(state.iterations() * kBase64Bytes);
}
BENCHMARK(BM_Base64Decode_Streams)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Base64Decode_Coreutils(benchmark::State& state) {
    Base64Data& shared = data();
    for (auto _ : state)
        state.SetIterationTime(timeProcess({"base64", "-d", shared.textFile.string()}));
    state.SetBytesProcessed(state.iterations() * kBase64Bytes);
}
BENCHMARK(BM_Base64Decode_Coreutils)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
