// Building ISO 9660 + Joliet images (and ISO/UDF bridge images) of generated trees with our library,
// genisoimage and xorriso: wall time and peak memory of each, every build in a process of its own.
// The trees are written just before, so every build finds them in the page cache.
#include "fs/CISOFilesystem.h"
#include "fs/FolderImport.h"
#include "fs/IsoDefinitions.h"
#include "vexa/CFileReadStream.h"
#include "vexa/CPtr.h"
#include "vexa/CVolumeContext.h"
#include "vexa/EngineRoot.h"
#include "vexa/IDirectory.h"
#include "vexa/StreamFile.h"
#include "vexa/TextCodec.h"

#include <benchmark/benchmark.h>

#include "bench/BenchmarkMain.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fsys = std::filesystem;

// ---- our build, run as a child process of this program ----

int buildWithKiln(const std::string& tree, const std::string& image, bool udf) {
    auto manager = vexa::CPtr<vexa::IEngineManager>::adopt(vexa::globalEngineManager());
    auto context = vexa::CPtr<vexa::CVolumeContext>::adopt(vexa::CVolumeContext::create());
    const std::uint32_t options = fs::option::IsoLevel1 | fs::option::Joliet | (udf ? fs::option::Udf102 : 0);
    auto filesystem = vexa::CPtr<fs::CISOFilesystem>::adopt(fs::CISOFilesystem::create(manager.get(), options));
    auto volume = vexa::CPtr<vexa::IISOVolume>::adopt(filesystem->createVolume(context.get()));
    auto root = vexa::CPtr<vexa::IDirectory>::adopt(volume->rootDirectory());
    if (const std::string failure = fs::importFolder(root.get(), tree, manager.get()); !failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    if (!volume->build(0)) {
        std::fprintf(stderr, "build failed:\n%s", context->describeAll().c_str());
        return 1;
    }
    auto stream = vexa::CPtr<vexa::IReadStream>::adopt(volume->imageStream());
    const std::string failure = vexa::writeStreamToFile(stream.get(), image);
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        return 1;
    }
    return 0;
}

// ---- the trees ----

struct Trees {
    fsys::path root;
    fsys::path small;    // 100,000 files of 100 bytes to 4 KiB in 100 folders
    fsys::path large;    // 2 GiB in files of 10 MiB
    fsys::path folders;  // 70,000 folders, 70 with 1,000 below each, a small file in every tenth
};

void writeFile(const fsys::path& path, const std::vector<char>& data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data.data(), size) != static_cast<ssize_t>(size)) {
        std::perror(path.c_str());
        std::exit(2);
    }
    ::close(fd);
}

void generate(const Trees& made) {
    std::mt19937 rng(42);
    std::vector<char> data(10 << 20);
    for (auto& c : data)
        c = static_cast<char>(rng());
    for (int d = 0; d < 100; ++d) {
        const fsys::path folder = made.small / ("folder " + std::to_string(d));
        fsys::create_directories(folder);
        for (int f = 0; f < 1000; ++f)
            writeFile(folder / ("small file " + std::to_string(f) + ".dat"), data, 100 + rng() % 4000);
    }
    for (int d = 0; d < 70; ++d) {
        for (int e = 0; e < 1000; ++e) {
            const fsys::path folder = made.folders / ("group " + std::to_string(d)) / ("folder " + std::to_string(e));
            fsys::create_directories(folder);
            if (e % 10 == 0)
                writeFile(folder / "note.txt", data, 100);
        }
    }
    fsys::create_directories(made.large);
    for (int f = 0; f < 205; ++f) {
        data[static_cast<std::size_t>(f)] ^= 1;  // every file its own content
        writeFile(made.large / ("video part " + std::to_string(f) + ".bin"), data, data.size());
    }
}

// The trees are written by a child process: the peak memory the kernel reports for a child
// includes what this process had at its peak when the child was started.
const Trees& trees() {
    static const Trees t = [] {
        Trees made;
        std::string pattern = (fsys::temp_directory_path() / "kiln-bench-iso-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        made.root = pattern;
        made.small = made.root / "small";
        made.large = made.root / "large";
        made.folders = made.root / "folders";
        const pid_t pid = fork();
        if (pid == 0) {
            generate(made);
            // Written back now, so that no build pays for the writing of the trees.
            ::sync();
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "could not write the trees in %s\n", made.root.c_str());
            std::exit(2);
        }
        std::atexit([] { fsys::remove_all(trees().root); });
        return made;
    }();
    return t;
}

// ---- running one build ----

struct Run {
    double seconds = 0;
    double peakMiB = 0;
    double imageMiB = 0;
    bool ok = false;
};

Run runBuild(std::vector<std::string> argv, const fsys::path& image) {
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return run;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ec;
    run.imageMiB = static_cast<double>(fsys::file_size(image, ec)) / (1024.0 * 1024.0);
    fsys::remove(image, ec);
    return run;
}

enum class Tool { Kiln, KilnUdf, Genisoimage, GenisoimageUdf, Xorriso };
enum class Tree { Small, Large, Folders };

std::vector<std::string> commandFor(Tool tool, const fsys::path& tree, const fsys::path& image) {
    switch (tool) {
    case Tool::Kiln:
        return {fsys::read_symlink("/proc/self/exe").string(), "--kiln-build", tree.string(), image.string()};
    case Tool::KilnUdf:
        return {fsys::read_symlink("/proc/self/exe").string(), "--kiln-build-udf", tree.string(), image.string()};
    case Tool::Genisoimage:
        return {"genisoimage", "-quiet", "-J", "-o", image.string(), tree.string()};
    case Tool::GenisoimageUdf:
        return {"genisoimage", "-quiet", "-J", "-udf", "-o", image.string(), tree.string()};
    case Tool::Xorriso:
        return {"xorriso", "-as", "mkisofs", "-quiet", "--norock", "-J", "-o", image.string(), tree.string()};
    }
    return {};
}

void BM_BuildImage(benchmark::State& state, Tool tool, Tree which) {
    const Trees& t = trees();
    const fsys::path tree = which == Tree::Large ? t.large : which == Tree::Folders ? t.folders : t.small;
    const fsys::path image = t.root / "image.iso";
    for (auto _ : state) {
        const Run run = runBuild(commandFor(tool, tree, image), image);
        if (!run.ok) {
            state.SkipWithError("the build failed");
            break;
        }
        state.SetIterationTime(run.seconds);
        state.counters["peak_MiB"] = run.peakMiB;
        state.counters["image_MiB"] = run.imageMiB;
    }
}

}  // namespace

// Each case next to its peers, so that they run one after the other under the same load.
BENCHMARK_CAPTURE(BM_BuildImage, small_files_kiln, Tool::Kiln, Tree::Small)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, small_files_genisoimage, Tool::Genisoimage, Tree::Small)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, small_files_xorriso, Tool::Xorriso, Tree::Small)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, small_files_udf_bridge_kiln, Tool::KilnUdf, Tree::Small)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, small_files_udf_bridge_genisoimage, Tool::GenisoimageUdf, Tree::Small)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, large_files_kiln, Tool::Kiln, Tree::Large)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, large_files_genisoimage, Tool::Genisoimage, Tree::Large)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, large_files_xorriso, Tool::Xorriso, Tree::Large)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, folders_70000_kiln, Tool::Kiln, Tree::Folders)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, folders_70000_genisoimage, Tool::Genisoimage, Tree::Folders)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, folders_70000_xorriso, Tool::Xorriso, Tree::Folders)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, folders_70000_udf_bridge_kiln, Tool::KilnUdf, Tree::Folders)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildImage, folders_70000_udf_bridge_genisoimage, Tool::GenisoimageUdf, Tree::Folders)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--kiln-build") == 0)
        return buildWithKiln(argv[2], argv[3], false);
    if (argc == 4 && std::strcmp(argv[1], "--kiln-build-udf") == 0)
        return buildWithKiln(argv[2], argv[3], true);
    return kiln::bench::runBenchmarks(argc, argv);
}
