// Benchmarks of the playlist readers: a 100,000-entry extended M3U against a plain line split of the same
// file (the least any reader does), and a CUE sheet of 99 tracks with 99 index marks each against libcue.
#include <benchmark/benchmark.h>
#include <libcue.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "playlist/CM3uPlaylist.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/StringConversion.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "kiln-bench-playlist";
        std::filesystem::create_directories(dir);
        std::ofstream m3u(dir / "big.m3u8", std::ios::binary);
        m3u << "#EXTM3U\r\n";
        for (int i = 0; i < 100000; ++i)
            m3u << "#EXTINF:" << (180 + i % 120) << ",Artist " << i % 500 << " - Song " << i << "\r\n"
                << "/srv/music/Artist " << i % 500 << "/Album " << i % 2000 << "/" << i << " Song.mp3\r\n";
        std::ofstream cue(dir / "big.cue", std::ios::binary);
        cue << "PERFORMER \"Band\"\r\nTITLE \"Album\"\r\nFILE \"album.wav\" WAVE\r\n";
        for (int t = 1; t <= 99; ++t) {
            cue << "  TRACK " << (t < 10 ? "0" : "") << t << " AUDIO\r\n    TITLE \"Track " << t
                << "\"\r\n    PERFORMER \"Band\"\r\n";
            for (int i = 1; i <= 99; ++i) {
                const int frames = (t - 1) * 99 * 75 + (i - 1) * 75;
                char time[32];
                std::snprintf(time, sizeof time, "%02d:%02d:%02d", frames / 4500, frames / 75 % 60, frames % 75);
                cue << "    INDEX " << (i < 10 ? "0" : "") << i << " " << time << "\r\n";
            }
        }
        return dir;
    }();
    return made;
}

zimra::P<zimra::IURI> uriOf(const std::filesystem::path& path) {
    return zimra::get<zimra::IPathes>()->pathToURI(zimra::fromUTF8(path.string()));
}

void M3uRead(benchmark::State& state) {
    auto uri = uriOf(folder() / "big.m3u8");
    for (auto _ : state) {
        auto list = zimra::create<playlist::CM3uPlaylist>(*uri);
        benchmark::DoNotOptimize(list->getItems()->getCount());
    }
}

void M3uLineSplitPeer(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(folder() / "big.m3u8", std::ios::binary);
        std::size_t entries = 0;
        for (std::string line; std::getline(in, line);)
            entries += !line.empty() && line[0] != '#';
        benchmark::DoNotOptimize(entries);
    }
}

void CueRead(benchmark::State& state) {
    auto uri = uriOf(folder() / "big.cue");
    for (auto _ : state) {
        auto sheet = zimra::create<playlist::cuesheet::CCueSheet>(*uri, true);
        benchmark::DoNotOptimize(sheet->getFile(0)->getTrackCount());
    }
}

void CueLibcuePeer(benchmark::State& state) {
    for (auto _ : state) {
        FILE* file = std::fopen((folder() / "big.cue").c_str(), "r");
        Cd* cd = cue_parse_file(file);
        std::fclose(file);
        benchmark::DoNotOptimize(cd ? cd_get_ntrack(cd) : 0);
        if (cd)
            cd_delete(cd);
    }
}

}  // namespace

BENCHMARK(M3uRead)->Unit(benchmark::kMillisecond);
BENCHMARK(M3uLineSplitPeer)->Unit(benchmark::kMillisecond);
BENCHMARK(CueRead)->Unit(benchmark::kMillisecond);
BENCHMARK(CueLibcuePeer)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
