// Benchmarks of the JSON parser and printer on a generated 50 MiB document, beside nlohmann-json on the same text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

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

void BM_ParseZimra(benchmark::State& state) {
    const String& text = documentString();
    for (auto _ : state) {
        P<IVariant> tree = CJsonParser().parse(text);
        if (!tree)
            throw std::runtime_error("nothing parsed");
        benchmark::DoNotOptimize(tree.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

void BM_ParseNlohmann(benchmark::State& state) {
    const std::string& text = document();
    for (auto _ : state) {
        nlohmann::json tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_PrintZimra(benchmark::State& state) {
    const P<IVariant>& tree = ourTree();
    CJsonPrinter printer(false);
    for (auto _ : state) {
        String text = printer.print(tree);
        benchmark::DoNotOptimize(text.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

void BM_PrintNlohmann(benchmark::State& state) {
    const nlohmann::json& tree = theirTree();
    for (auto _ : state) {
        std::string text = tree.dump();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(document().size()));
}

}  // namespace

BENCHMARK(BM_ParseZimra)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ParseNlohmann)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PrintZimra)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PrintNlohmann)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
