// Benchmarks of the JSON parser and printer on a generated 50 MiB document, beside nlohmann-json and RapidJSON
// on the same text, with the heap that each parsed tree holds.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <stdexcept>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "bench/BenchmarkMain.h"
#include "zimra/CJsonParser.h"
#include "zimra/CJsonPrinter.h"
#include "zimra/Create.h"
#include "zimra/IVariant.h"
#include "zimra/StringConversion.h"

using namespace zimra;

namespace {

constexpr size_t kDocumentBytes = size_t{50} << 20;

// Settings-like records: nested objects, lists, texts with escapes and non-ASCII letters, integers and
// doubles, booleans and null, in a fixed pseudo-random mix so that every run measures the same text.
std::string makeDocument() {
    std::mt19937_64 random(20261217);
    std::uniform_real_distribution<double> real(-1e6, 1e6);
    static const char* const kWords[] = {"disc", "burn", "\xC3\xA9t\xC3\xA9", "track \\\"one\\\"", "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAC",
                                         "line\\nbreak", "C:\\\\media", "\xE9\x9F\xB3\xE6\xA5\xBD"};
    std::string text = "[";
    text.reserve(kDocumentBytes + 4096);
    char number[64];
    for (uint64_t i = 0; text.size() < kDocumentBytes; ++i) {
        if (i > 0)
            text += ",\n";
        text += "{\"id\": " + std::to_string(i) + ", \"name\": \"" + kWords[random() % 8] + " " +
                std::to_string(random() % 100000) + "\", ";
        std::snprintf(number, sizeof number, "%.17g", real(random));
        text += "\"gain\": " + std::string(number) + ", ";
        text += "\"size\": " + std::to_string(random() % 10000000000ULL) + ", ";
        text += std::string("\"ok\": ") + (random() % 2 ? "true" : "false") + ", \"none\": null, ";
        text += "\"tags\": [\"" + std::string(kWords[random() % 8]) + "\", " + std::to_string(random() % 1000) +
                ", 0.5, []], \"speed\": {\"read\": " + std::to_string(random() % 52) + ", \"write\": " +
                std::to_string(random() % 52) + ", \"verify\": false}}";
    }
    text += "]";
    return text;
}

const std::string& document() {
    static const std::string text = makeDocument();
    return text;
}

// The text as our parser reads it: decoded once, as a file reader hands it over.
const String& documentString() {
    static const String text = fromUTF8(document().data(), static_cast<int32_t>(document().size()));
    return text;
}

const P<IVariant>& ourTree() {
    static const P<IVariant> tree = CJsonParser().parse(documentString());
    return tree;
}

const nlohmann::json& theirTree() {
    static const nlohmann::json tree = nlohmann::json::parse(document());
    return tree;
}

const rapidjson::Document& rapidTree() {
    static const rapidjson::Document tree = [] {
        rapidjson::Document parsed;
        parsed.Parse(document().data(), document().size());
        if (parsed.HasParseError())
            throw std::runtime_error("RapidJSON could not parse the document");
        return parsed;
    }();
    return tree;
}

// Bytes the heap hands out at this moment: the difference across a parse is what the tree keeps.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// First touches of fresh memory (minor page faults) so far: where they are costly, they tell apart a run
// that writes into fresh memory from one that the heap serves with memory it kept.
long minorFaults() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The faults of the timed loop, per iteration.
void reportFaults(benchmark::State& state, long before) {
    if (state.iterations() > 0)
        state.counters["faults"] = static_cast<double>(minorFaults() - before) / static_cast<double>(state.iterations());
}

// Parses once more outside the timing and reports, in MiB, the heap that the finished tree holds.
template <class Parse>
void reportTreeMemory(benchmark::State& state, Parse parse) {
    const size_t before = heapInUse();
    auto tree = parse();
    const size_t after = heapInUse();
    benchmark::DoNotOptimize(&tree);
    state.counters["tree_MiB"] = static_cast<double>(after - before) / (1 << 20);
}

void BM_ParseZimra(benchmark::State& state) {
    const String& text = documentString();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        P<IVariant> tree = CJsonParser().parse(text);
        if (!tree)
            throw std::runtime_error("nothing parsed");
        benchmark::DoNotOptimize(tree.get());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
    reportTreeMemory(state, [&] { return CJsonParser().parse(text); });
}

void BM_ParseNlohmann(benchmark::State& state) {
    const std::string& text = document();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree.size());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    reportTreeMemory(state, [&] { return nlohmann::json::parse(text); });
}

void BM_ParseRapidJson(benchmark::State& state) {
    const std::string& text = document();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        rapidjson::Document tree;
        tree.Parse(text.data(), text.size());
        if (tree.HasParseError())
            throw std::runtime_error("RapidJSON could not parse the document");
        benchmark::DoNotOptimize(tree.Size());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    reportTreeMemory(state, [&] {
        auto tree = std::make_unique<rapidjson::Document>();
        tree->Parse(text.data(), text.size());
        return tree;
    });
}

void BM_PrintZimra(benchmark::State& state) {
    const P<IVariant>& tree = ourTree();
    CJsonPrinter printer(false);
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        String text = printer.print(tree);
        benchmark::DoNotOptimize(text.get());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

void BM_PrintNlohmann(benchmark::State& state) {
    const nlohmann::json& tree = theirTree();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        std::string text = tree.dump();
        benchmark::DoNotOptimize(text.data());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

void BM_PrintRapidJson(benchmark::State& state) {
    const rapidjson::Document& tree = rapidTree();
    const long faultsBefore = minorFaults();
    for (auto _ : state) {
        rapidjson::StringBuffer text;
        rapidjson::Writer<rapidjson::StringBuffer> writer(text);
        tree.Accept(writer);
        benchmark::DoNotOptimize(text.GetString());
    }
    reportFaults(state, faultsBefore);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

}  // namespace

// Run with --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true to compare the three
// libraries under the same load. The faults counter shows which runs wrote into fresh memory.
//
// The heap keeps what is freed instead of handing it back to the system, and serves large blocks from itself
// too: otherwise whether a library's tree or text lands in memory the heap still holds or in fresh pages
// depends on what ran before it, and where a first touch of a page is as dear as on virtual machines, that
// decides the result. The same holds for all three libraries.
BENCHMARK(BM_ParseZimra)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PrintZimra)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseRapidJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PrintNlohmann)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PrintRapidJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
    mallopt(M_MMAP_MAX, 0);
    return kiln::bench::runBenchmarks(argc, argv);
}
