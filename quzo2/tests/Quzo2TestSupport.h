// Helpers shared by the media framework's tests: texts as UTF-8, bytes of serialised objects, PCM signals.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "quzo2/audio/CAudioChunk.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/ISerializable.h"
#include "zimra/String.h"
#include "zimra/StringConversion.h"

namespace quzo2test {

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

inline std::vector<uint8_t> serialized(const zimra::ISerializable& object) {
    zimra::P<zimra::CMemoryIOStream> memory = zimra::create<zimra::CMemoryIOStream>();
    zimra::P<zimra::CDataOutStream> out = zimra::create<zimra::CDataOutStream>(memory);
    object.serialize(*out);
    out->flush();
    zimra::P<zimra::IMemoryBlock> block = memory->getMemoryBlock();
    return std::vector<uint8_t>(block->getData(), block->getData() + block->getSize());
}

inline zimra::P<zimra::CDataInStream> dataStreamOf(const std::vector<uint8_t>& bytes) {
    zimra::P<zimra::IMemoryBlock> block =
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data());
    return zimra::create<zimra::CDataInStream>(zimra::create<zimra::CMemoryIOStream>(block));
}

// Interleaved 16-bit samples as a chunk.
inline zimra::P<quzo2::audio::IAudioChunk> chunkOf(const std::vector<int16_t>& samples, double timestamp = 0.0) {
    zimra::P<zimra::IMemoryBlock> block = zimra::create<zimra::CMemoryBlock>(
        static_cast<int32_t>(samples.size() * 2), samples.data());
    return zimra::create<quzo2::audio::CAudioChunk>(timestamp, block);
}

// A test signal: every channel its own sine (frequency rising with the channel) plus a little noise-like
// dither, so that channel swaps and lost samples show.
inline std::vector<int16_t> testSignal(int32_t frames, int32_t channels, int32_t sampleRate, uint32_t seed = 1) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    uint32_t state = seed;
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            state = state * 1664525u + 1013904223u;
            const double frequency = 220.0 * (channel + 1);
            const double value = 12000.0 * std::sin(2.0 * M_PI * frequency * frame / sampleRate) +
                                 static_cast<double>(static_cast<int32_t>(state >> 20) - 2048);
            samples[static_cast<size_t>(frame) * static_cast<size_t>(channels) + static_cast<size_t>(channel)] =
                static_cast<int16_t>(std::lround(value));
        }
    }
    return samples;
}

}  // namespace quzo2test

namespace quzo2 {
using quzo2test::utf8;
}
