// Replays a libFuzzer-style target without libFuzzer: every file of the corpus folders given
// on the command line, then a bounded, seeded batch of pseudo-random and mutated inputs.
// Gives g++ builds a quick crash check of every fuzz target; long runs use the clang build.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path root(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_regular_file(root, ec)) {
            std::ifstream in(root, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            continue;
        }
        if (!std::filesystem::is_directory(root, ec))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());

    const char* runsText = std::getenv("KILN_FUZZ_RUNS");
    const long runs = runsText ? std::strtol(runsText, nullptr, 10) : 2000;
    std::mt19937_64 rng(0x6b696c6e);
    std::vector<uint8_t> input;
    for (long run = 0; run < runs; ++run) {
        if (!corpus.empty() && (run & 1)) {
            input = corpus[rng() % corpus.size()];
            const int edits = 1 + static_cast<int>(rng() % 8);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                switch (rng() % 4) {
                case 0: input[rng() % input.size()] = static_cast<uint8_t>(rng()); break;
                case 1: input.resize(rng() % input.size()); break;
                case 2: input.insert(input.begin() + static_cast<long>(rng() % input.size()),
                                     static_cast<uint8_t>(rng())); break;
                default: input[rng() % input.size()] ^= static_cast<uint8_t>(1u << (rng() % 8)); break;
                }
            }
        } else {
            input.resize(rng() % 512);
            for (auto& b : input)
                b = static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("replayed %zu corpus inputs and %ld generated inputs\n", corpus.size(), runs);
    return 0;
}
