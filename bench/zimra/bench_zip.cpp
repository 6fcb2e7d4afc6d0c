// Benchmark of the zip writer: one tree of files packed by the framework and by Info-ZIP zip, interleaved.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"
#include "zimra/archive/CArchiveFileObject.h"
#include "zimra/archive/zip/CZipWriter.h"

extern char** environ;

using namespace zimra;
namespace fs = std::filesystem;

namespace {

// 240 files, about 48 MiB: text that compresses as documents do, and some incompressible bytes.
struct Tree {
    fs::path folder;
    fs::path root;
    std::vector<std::string> files;
    int64_t bytes = 0;

    Tree() {
        char pattern[] = "/tmp/bench_zip_XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        folder = pattern;
        root = folder / "tree";
        static const char* words[] = {"disc", "track", "burn", "image", "folder", "audio", "session", "sector",
                                      "the", "a", "of", "and", "write", "read", "label", "cover", "menu", "video"};
        std::mt19937 random(7);
        for (int i = 0; i < 240; ++i) {
            const std::string name = "part" + std::to_string(i % 12) + "/file" + std::to_string(i) +
                                     (i % 5 == 0 ? ".bin" : ".txt");
            fs::create_directories((root / name).parent_path());
            std::string content;
            const size_t size = 50000 + (random() % 300000);
            content.reserve(size);
            if (i % 5 == 0) {
                while (content.size() < size)
                    content += static_cast<char>(random() & 0xFF);
            } else {
                while (content.size() < size) {
                    content += words[random() % (sizeof words / sizeof *words)];
                    content += (random() % 12 == 0) ? '\n' : ' ';
                }
            }
            std::ofstream(root / name, std::ios::binary).write(content.data(),
                                                                static_cast<std::streamsize>(content.size()));
            files.push_back(name);
            bytes += static_cast<int64_t>(content.size());
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Tree& tree() {
    static Tree shared;
    return shared;
}

double timeProcess(const std::vector<std::string>& argv, const fs::path& workDir) {
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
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

double timeFramework(Tree& shared, const fs::path& target) {
    const auto start = std::chrono::steady_clock::now();
    P<archive::zip::CZipWriter> writer = create<archive::zip::CZipWriter>();
    P<IPathes> pathes = get<IPathes>();
    for (const std::string& name : shared.files) {
        P<IURI> inside = create<CURI>(String(nullptr), fromUTF8(std::string_view("/" + name)), String(nullptr),
                                      String(nullptr), String(nullptr), String(nullptr), String(nullptr));
        writer->addUri(create<archive::CArchiveFileObject>(*inside, String("")),
                       *pathes->pathToURI(fromUTF8(std::string_view((shared.root / name).string()))));
    }
    writer->writeToUri(*pathes->pathToURI(fromUTF8(std::string_view(target.string()))));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration packs the tree with both writers, one after the other, so that both see the same machine load.
void zipAgainst(benchmark::State& state, const char* level) {
    Tree& shared = tree();
    const fs::path ours = shared.folder / "ours.zip";
    const fs::path theirs = shared.folder / "theirs.zip";
    double ourTotal = 0;
    double theirTotal = 0;
    for (auto _ : state) {
        fs::remove(ours);
        fs::remove(theirs);
        const double mine = timeFramework(shared, ours);
        std::vector<std::string> argv{"zip", "-q", "-r", level, theirs.string(), "."};
        const double peer = timeProcess(argv, shared.root);
        ourTotal += mine;
        theirTotal += peer;
        state.SetIterationTime(mine);
    }
    state.SetBytesProcessed(state.iterations() * shared.bytes);
    state.counters["peer_MBps"] =
        benchmark::Counter(static_cast<double>(shared.bytes) * static_cast<double>(state.iterations()) / theirTotal / 1e6);
    state.counters["time_ratio"] = ourTotal / theirTotal;
    state.counters["size_ratio"] = static_cast<double>(fs::file_size(ours)) / static_cast<double>(fs::file_size(theirs));
}

void BM_ZipWrite_AgainstZip6(benchmark::State& state) { zipAgainst(state, "-6"); }
BENCHMARK(BM_ZipWrite_AgainstZip6)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

void BM_ZipWrite_AgainstZip9(benchmark::State& state) { zipAgainst(state, "-9"); }
BENCHMARK(BM_ZipWrite_AgainstZip9)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
