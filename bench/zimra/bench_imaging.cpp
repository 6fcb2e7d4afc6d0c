// Benchmarks of the imaging library: decoding PNG, JPEG and GIF files and scaling images, each against FreeImage
// on the same data in the same run (pairs interleaved at random).
#include <benchmark/benchmark.h>

#include <FreeImage.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/IImage.h"
#include "zimra/gui/imaging/ImageScaling.h"
#include "zimra/gui/imaging/gif/CGIFImageLoader.h"
#include "zimra/gui/imaging/jpg/CJPGLoader.h"
#include "zimra/gui/imaging/mng/CMNGLoader.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A photograph-like test picture: smooth gradients with some texture.
FIBITMAP* makePicture(int bits) {
    FIBITMAP* dib = FreeImage_Allocate(kWidth, kHeight, bits);
    const int bytes = bits / 8;
    for (int y = 0; y < kHeight; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < kWidth; ++x) {
            const double t = std::sin(x * 0.013) * std::cos(y * 0.021);
            row[x * bytes + FI_RGBA_RED] = static_cast<BYTE>(127 + 120 * t);
            row[x * bytes + FI_RGBA_GREEN] = static_cast<BYTE>((x * 255) / kWidth);
            row[x * bytes + FI_RGBA_BLUE] = static_cast<BYTE>(((x ^ y) & 31) * 4 + (y * 100) / kHeight);
            if (bytes == 4)
                row[x * bytes + FI_RGBA_ALPHA] = 255;
        }
    }
    return dib;
}

std::vector<uint8_t> encode(FREE_IMAGE_FORMAT format, FIBITMAP* dib, int flags) {
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(format, dib, memory, flags);
    BYTE* data = nullptr;
    DWORD size = 0;
    FreeImage_AcquireMemory(memory, &data, &size);
    std::vector<uint8_t> bytes(data, data + size);
    FreeImage_CloseMemory(memory);
    return bytes;
}

struct Files {
    std::vector<uint8_t> png, jpeg, gif;
    Files() {
        FIBITMAP* rgb = makePicture(24);
        FIBITMAP* rgba = makePicture(32);
        png = encode(FIF_PNG, rgba, PNG_Z_DEFAULT_COMPRESSION);
        jpeg = encode(FIF_JPEG, rgb, JPEG_QUALITYGOOD);
        FIBITMAP* palette = FreeImage_ColorQuantize(rgb, FIQ_WUQUANT);
        gif = encode(FIF_GIF, palette, 0);
        FreeImage_Unload(palette);
        FreeImage_Unload(rgb);
        FreeImage_Unload(rgba);
    }
};

const Files& files() {
    static const Files made;
    return made;
}

zimra::P<zimra::IInStream> streamOf(const std::vector<uint8_t>& bytes) {
    return zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data())));
}

template <class Loader>
void decodeOurs(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    Loader loader;
    for (auto _ : state) {
        zimra::P<zimra::gui::IImage> image = loader.tryLoadFromStream(streamOf(bytes), zimra::PFrail<zimra::IValueList>());
        if (!image)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(image.get());
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

void decodeFreeImage(benchmark::State& state, FREE_IMAGE_FORMAT format, const std::vector<uint8_t>& bytes) {
    for (auto _ : state) {
        FIMEMORY* memory = FreeImage_OpenMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
        FIBITMAP* dib = FreeImage_LoadFromMemory(format, memory, 0);
        if (!dib)
            state.SkipWithError("not decoded");
        benchmark::DoNotOptimize(dib);
        FreeImage_Unload(dib);
        FreeImage_CloseMemory(memory);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * 4);
}

void BM_DecodePng_Ours(benchmark::State& s) { decodeOurs<zimra::gui::format::mng::CMNGLoader>(s, files().png); }
void BM_DecodePng_FreeImage(benchmark::State& s) { decodeFreeImage(s, FIF_PNG, files().png); }
void BM_DecodeJpeg_Ours(benchmark::State& s) { decodeOurs<zimra::gui::format::jpg::CJPGLoader>(s, files().jpeg); }
void BM_DecodeJpeg_FreeImage(benchmark::State& s) { decodeFreeImage(s, FIF_JPEG, files().jpeg); }
void BM_DecodeGif_Ours(benchmark::State& s) { decodeOurs<zimra::gui::format::gif::CGIFImageLoader>(s, files().gif); }
void BM_DecodeGif_FreeImage(benchmark::State& s) { decodeFreeImage(s, FIF_GIF, files().gif); }

// Scaling: the 1920 × 1080 picture down to 640 × 360 (range 0) and 640 × 360 up to 1920 × 1080 (range 1).
struct ScaleCase {
    int sw, sh, dw, dh;
};
ScaleCase scaleCase(int64_t which) {
    return which == 0 ? ScaleCase{kWidth, kHeight, 640, 360} : ScaleCase{640, 360, kWidth, kHeight};
}

using Kernel = void (*)(const uint8_t*, int32_t, int32_t, int32_t, uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t);

void scaleOurs(benchmark::State& state, Kernel kernel) {
    const ScaleCase c = scaleCase(state.range(0));
    FIBITMAP* picture = FreeImage_Rescale(makePicture(32), c.sw, c.sh, FILTER_BOX);
    std::vector<uint8_t> out(static_cast<size_t>(c.dw) * c.dh * 4);
    for (auto _ : state) {
        kernel(FreeImage_GetBits(picture), c.sw, c.sh, static_cast<int32_t>(FreeImage_GetPitch(picture)), out.data(), 0, 0,
               c.dw, c.dh, c.dw * 4);
        benchmark::DoNotOptimize(out.data());
    }
    FreeImage_Unload(picture);
    state.SetItemsProcessed(state.iterations() * int64_t{c.dw} * c.dh);
}

void scaleFreeImage(benchmark::State& state, FREE_IMAGE_FILTER filter) {
    const ScaleCase c = scaleCase(state.range(0));
    FIBITMAP* picture = FreeImage_Rescale(makePicture(32), c.sw, c.sh, FILTER_BOX);
    for (auto _ : state) {
        FIBITMAP* scaled = FreeImage_Rescale(picture, c.dw, c.dh, filter);
        benchmark::DoNotOptimize(scaled);
        FreeImage_Unload(scaled);
    }
    FreeImage_Unload(picture);
    state.SetItemsProcessed(state.iterations() * int64_t{c.dw} * c.dh);
}

void BM_ScaleBilinear_Ours(benchmark::State& s) { scaleOurs(s, zimra::gui::scaleBilinear); }
void BM_ScaleBilinear_FreeImage(benchmark::State& s) { scaleFreeImage(s, FILTER_BILINEAR); }
void BM_ScaleFiltered_Ours(benchmark::State& s) { scaleOurs(s, zimra::gui::scaleHighQuality); }
void BM_ScaleFiltered_FreeImage(benchmark::State& s) { scaleFreeImage(s, FILTER_LANCZOS3); }

}  // namespace

BENCHMARK(BM_DecodePng_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePng_FreeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeJpeg_FreeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGif_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGif_FreeImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleBilinear_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleBilinear_FreeImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleFiltered_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleFiltered_FreeImage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Pairs run interleaved at random, with repetitions, unless the command line says otherwise.
int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::string repetitions = "--benchmark_repetitions=3";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + 1, {interleave.data(), repetitions.data(), aggregates.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
