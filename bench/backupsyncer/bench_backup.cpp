// Backing up a 2 GiB tree of mixed files into one archive: our writer with zlib, with zlib and AES-256,
// and the references tar | gzip -6 and tar | zstd, run in turns in one process so that all meet the
// same machine load. Reports wall seconds of each and the ratios to tar | gzip -6.
#include "backupsyncerlib/archive/CAESBlockCipher.h"
#include "backupsyncerlib/archive/CArchivingStream.h"
#include "backupsyncerlib/archive/CEncryptingStream.h"
#include "backupsyncerlib/archive/CFolderItemCursor.h"
#include "backupsyncerlib/archive/CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver.h"
#include "backupsyncerlib/archive/CSHA1Hash.h"
#include "backupsyncerlib/archive/CSecureRandomDataGenerator.h"
#include "backupsyncerlib/archive/CZLibCompressor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fsys = std::filesystem;

constexpr std::uint64_t kTreeBytes = 2ull << 30;

void writeFile(const fsys::path& path, const char* data, std::size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, data, size) != static_cast<ssize_t>(size)) {
        std::perror(path.c_str());
        std::exit(2);
    }
    ::close(fd);
}

// Text-like, incompressible (media-like) and half-structured binary files, small and large.
void generate(const fsys::path& tree) {
    std::mt19937_64 rng(42);
    std::vector<char> random(64 << 20), text(64 << 20), binary(64 << 20);
    for (auto& c : random)
        c = static_cast<char>(rng());
    static const char* const kWords[] = {"backup ", "archive ", "disc ", "the ", "of ", "folder ", "file ", "and ",
                                         "music\n", "1234 ", "<tag> ", "value=\"7\" "};
    for (std::size_t i = 0; i < text.size();) {
        const char* word = kWords[rng() % 12];
        for (; *word && i < text.size(); ++word)
            text[i++] = *word;
    }
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = (i / 64) % 3 == 0 ? random[i] : static_cast<char>(i * 31 / 7);
    std::uint64_t written = 0;
    int file = 0;
    while (written < kTreeBytes) {
        const fsys::path folder = tree / ("folder " + std::to_string(file / 200));
        fsys::create_directories(folder);
        const int kind = static_cast<int>(rng() % 10);
        const std::vector<char>& source = kind < 4 ? text : kind < 8 ? random : binary;
        const std::size_t size = rng() % 8 == 0 ? (1 << 20) + rng() % (40 << 20) : 2048 + rng() % (200 << 10);
        const std::size_t offset = rng() % (source.size() - size);
        writeFile(folder / ("file " + std::to_string(file) + (kind < 4 ? ".txt" : ".bin")), source.data() + offset, size);
        written += size;
        ++file;
    }
}

// Removed at exit; it outlives the handler, unlike a static made after the handler was registered.
std::string treeToRemove;

const fsys::path& tree() {
    static const fsys::path root = [] {
        std::string pattern = (fsys::temp_directory_path() / "kiln-bench-backup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        treeToRemove = pattern;
        std::atexit([] { fsys::remove_all(treeToRemove); });
        generate(fsys::path(pattern) / "tree");
        ::sync();
        return fsys::path(pattern);
    }();
    return root;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t backUp(bool encrypted, const fsys::path& out) {
    crvarc::CFolderItemCursor cursor((tree() / "tree").string());
    crvarc::CZLibCompressor data, index;
    crvarc::CArchivingStream writer(1, &cursor, &data, &index);
    crvarc::CAESBlockCipher cipher;
    crvarc::CSHA1Hash hash;
    crvarc::CPKCS5_PBKDF2_SHA1_HMAC_KeyDeriver deriver;
    crvarc::CSecureRandomDataGenerator random;
    crvarc::CEncryptingStream encrypting(1, &writer, &cipher, &hash, &random);
    crvarc::IMultiPartStream* stream = &writer;
    if (encrypted) {
        encrypting.addKeyRecord(&cipher, &deriver, "benchmark");
        stream = &encrypting;
    }
    const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> buffer(1 << 20);
    std::uint64_t total = ::write(fd, "CRVBACKUP", 9) == 9 ? 9 : 0;
    stream->beginPart(crvarc::kUnknown);
    while (!stream->isEndOfPart()) {
        const std::size_t got = stream->read(buffer.data(), buffer.size());
        if (::write(fd, buffer.data(), got) != static_cast<ssize_t>(got))
            std::exit(2);
        total += got;
    }
    ::close(fd);
    return total;
}

// tar -cf - -C TREE . | COMPRESSOR > OUT, as two processes joined by a pipe.
std::uint64_t tarInto(std::vector<std::string> compressor, const fsys::path& out) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        std::exit(2);
    std::vector<std::string> tarArgs{"tar", "-cf", "-", "-C", (tree() / "tree").string(), "."};
    const auto spawn = [](std::vector<std::string>& argv, int in, int outFd) {
        std::vector<char*> args;
        for (auto& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (in >= 0)
            posix_spawn_file_actions_adddup2(&actions, in, 0);
        posix_spawn_file_actions_adddup2(&actions, outFd, 1);
        pid_t pid = 0;
        if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", args[0]);
            std::exit(2);
        }
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    };
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t tar = spawn(tarArgs, -1, pipeFds[1]);
    ::close(pipeFds[1]);
    const pid_t packer = spawn(compressor, pipeFds[0], outFd);
    ::close(pipeFds[0]);
    ::close(outFd);
    int status = 0;
    waitpid(tar, &status, 0);
    waitpid(packer, &status, 0);
    return fsys::file_size(out);
}

void BM_BackupTwoGiBTree(benchmark::State& state) {
    const fsys::path out = tree() / "out";
    double ours = 0, oursAes = 0, gzip = 0, zstd = 0;
    std::uint64_t oursBytes = 0, gzipBytes = 0, zstdBytes = 0;
    int round = 0;
    for (auto _ : state) {
        // Every round in another order, so that no runner always finds the cache as the one before left it.
        for (int turn = 0; turn < 4; ++turn) {
            const auto start = std::chrono::steady_clock::now();
            switch ((turn + round) % 4) {
            case 0: oursBytes = backUp(false, out); ours += secondsSince(start); break;
            case 1: backUp(true, out); oursAes += secondsSince(start); break;
            case 2: gzipBytes = tarInto({"gzip", "-6"}, out); gzip += secondsSince(start); break;
            default: zstdBytes = tarInto({"zstd", "-q", "-c"}, out); zstd += secondsSince(start); break;
            }
        }
        ++round;
    }
    state.counters["ours_s"] = ours / round;
    state.counters["ours_aes_s"] = oursAes / round;
    state.counters["tar_gzip6_s"] = gzip / round;
    state.counters["tar_zstd_s"] = zstd / round;
    state.counters["ours/gzip"] = ours / gzip;
    state.counters["ours_aes/gzip"] = oursAes / gzip;
    state.counters["ours/zstd"] = ours / zstd;
    state.counters["ours_MiB"] = static_cast<double>(oursBytes) / (1 << 20);
    state.counters["gzip_MiB"] = static_cast<double>(gzipBytes) / (1 << 20);
    state.counters["zstd_MiB"] = static_cast<double>(zstdBytes) / (1 << 20);
}
BENCHMARK(BM_BackupTwoGiBTree)->Iterations(3)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
