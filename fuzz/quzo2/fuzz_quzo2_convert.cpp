// Fuzz target: the sample-rate converter with arbitrary layouts, chunk sizes and samples; every stream ends
// with a flush, and the whole output must be as long as the rates say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CError.h"
#include "zimra/Create.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6 || size > (1u << 18))
        return 0;
    static const std::int32_t rates[] = {8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 96000};
    const std::int32_t sourceRate = rates[data[0] % 10];
    const std::int32_t targetRate = rates[data[1] % 10];
    const std::int32_t sourceChannels = 1 + data[2] % 8;
    const std::int32_t targetChannels = 1 + (data[2] >> 3) % 8;
    const std::int32_t width = 1 + data[3] % 4;
    const std::int32_t configuration = static_cast<std::int8_t>(data[4]) % 8;
    const std::uint8_t pieceStep = data[5];
    data += 6;
    size -= 6;
    auto converter = zimra::create<quzo2::samplerateconverter::CSampleRateConverter>(
        sourceRate, sourceChannels, width, targetRate, targetChannels, 2, nullptr, (pieceStep & 1) != 0);
    std::int64_t inputFrames = 0;
    std::int64_t outputBytes = 0;
    try {
        std::size_t at = 0;
        std::size_t piece = 1 + pieceStep % 97;
        while (at < size) {
            const std::size_t count = piece < size - at ? piece : size - at;
            inputFrames += static_cast<std::int64_t>(count) / (sourceChannels * width);
            outputBytes += converter->convert(data + at, static_cast<std::int32_t>(count), configuration)->getSize();
            at += count;
            piece = piece * 7 % 1031 + 1;
        }
        outputBytes += converter->flush()->getSize();
    } catch (const zimra::CError&) {
        return 0;  // a layout without a converter, refused by name
    }
    const std::int64_t frames = outputBytes / (targetChannels * 2);
    const std::int64_t expected =
        sourceRate == targetRate ? inputFrames : (inputFrames * targetRate + sourceRate - 1) / sourceRate;
    if (frames != expected)
        std::abort();
    return 0;
}
