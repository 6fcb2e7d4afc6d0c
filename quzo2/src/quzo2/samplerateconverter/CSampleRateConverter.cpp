// The framework's PCM layout converter.
#include "quzo2/samplerateconverter/CSampleRateConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "zimra/CError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryManager.h"
#include "zimra/CStringFormat.h"
#include "zimra/Create.h"

namespace quzo2::samplerateconverter {

namespace {

zimra::P<zimra::IMemoryBlock> converterBlock(const zimra::P<zimra::IMemoryManager>& manager, int32_t size) {
    if (manager)
        return manager->createMemoryBlock(size);
    return zimra::CMemoryBlock::create(size);
}

[[noreturn]] void converterFail(const char* formatText, int64_t first) {
    zimra::CStringFormat message(formatText);
    message.pushInt(first);
    throw zimra::CError(message.toString(), u"");
}

}  // namespace

CSampleRateConverter::CSampleRateConverter(int32_t sourceRate, int32_t sourceChannels, int32_t sourceBytesPerSample,
                                           int32_t targetRate, int32_t targetChannels, int32_t targetBytesPerSample,
                                           const zimra::P<zimra::IMemoryManager>& manager, bool planar)
    : sourceRate(sourceRate),
      sourceChannels(sourceChannels),
      sourceBytesPerSample(sourceBytesPerSample),
      targetRate(targetRate),
      targetChannels(targetChannels),
      targetBytesPerSample(targetBytesPerSample),
      planar(planar),
      memoryManager(manager ? manager : zimra::P<zimra::IMemoryManager>(zimra::create<zimra::CMemoryManager>(30))),
      carried(static_cast<size_t>(std::max(targetChannels, 0))),
      channelConverters(CChannelConverter::createTable()) {}

CSampleRateConverter::~CSampleRateConverter() = default;

void CSampleRateConverter::setStartTime(double seconds) {
    startTime = seconds;
    startTimeSet = true;
    producedFrames = 0;
}

const int16_t* CSampleRateConverter::toShortSamples(const uint8_t* data, int32_t frames) {
    const int32_t samples = frames * sourceChannels;
    if (sourceBytesPerSample == 2)
        return reinterpret_cast<const int16_t*>(data);  // read in place (the converters load bytewise)
    shortScratch.resize(static_cast<size_t>(samples));
    int16_t* out = shortScratch.data();
    switch (sourceBytesPerSample) {
    case 1:
        for (int32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>((static_cast<int32_t>(data[i]) - 128) * 256);
        break;
    case 3:
        for (int32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(data[3 * i + 1] | (data[3 * i + 2] << 8));
        break;
    case 4:
        for (int32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>(data[4 * i + 2] | (data[4 * i + 3] << 8));
        break;
    default:
        converterFail("CSampleRateConverter: could not convert samples to short SrcBytesPerSample %d",
                      sourceBytesPerSample);
    }
    return out;
}

const CSampleRateConverter::CChannelConverter& CSampleRateConverter::findChannelConverter(int32_t configuration) const {
    for (const zimra::P<CChannelConverter>& converter : channelConverters) {
        if (converter->getSourceChannelCount() == sourceChannels &&
            converter->getTargetChannelCount() == targetChannels && converter->getConfiguration() == configuration)
            return *converter;
    }
    for (const zimra::P<CChannelConverter>& converter : channelConverters) {
        if (converter->getSourceChannelCount() == sourceChannels &&
            converter->getTargetChannelCount() == targetChannels && converter->getConfiguration() == -1)
            return *converter;
    }
    zimra::CStringFormat message("CSampleRateConverter: no suitable ChannelConversion found for %d -> %d");
    message.pushInt(sourceChannels).pushInt(targetChannels);
    throw zimra::CError(message.toString(), u"");
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::convert(const zimra::P<audio::IAudioChunk>& chunk,
                                                           int32_t configuration) {
    if (!chunk)
        return convert(nullptr, 0, configuration);
    return convert(chunk->getData(), chunk->getSize(), configuration);
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::convert(const uint8_t* data, int32_t size, int32_t configuration) {
    if (sourceChannels == 0)
        throw zimra::CError("CSampleRateConverter: source channel count should not be zero", u"");
    if (sourceBytesPerSample == 0)
        throw zimra::CError("CSampleRateConverter: source sample size should not be zero", u"");
    const int32_t frames = (data && size > 0) ? size / sourceChannels / sourceBytesPerSample : 0;
    // Width and converter are checked before anything carried changes.
    if (sourceBytesPerSample < 1 || sourceBytesPerSample > 4)
        converterFail("CSampleRateConverter: could not convert samples to short SrcBytesPerSample %d",
                      sourceBytesPerSample);
    const CChannelConverter& converter = findChannelConverter(configuration);
    if (frames == 0)
        return pack({}, 0);

    const int16_t* interleaved = toShortSamples(data, frames);
    std::vector<int16_t*> targets(static_cast<size_t>(targetChannels));
    for (size_t c = 0; c < targets.size(); ++c) {
        const size_t carry = carried[c].size();
        carried[c].resize(carry + static_cast<size_t>(frames));
        targets[c] = carried[c].data() + carry;
    }
    std::vector<const int16_t*> sources(static_cast<size_t>(sourceChannels));
    for (size_t c = 0; c < sources.size(); ++c)
        sources[c] = interleaved + c;
    converter.convert(frames, sources.data(), sourceChannels * 2, targets.data());
    streamInputFrames += frames;
    return resampleAndPack(false);
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::flush() {
    if (sourceRate == targetRate || !resampler || streamInputFrames == 0) {
        streamInputFrames = streamOutputFrames = 0;
        return pack({}, 0);
    }
    const int32_t tail = resampler->getLookAhead() + resampler->getFilterLength();
    for (std::vector<int16_t>& rest : carried) {
        const int32_t count = static_cast<int32_t>(rest.size());
        rest.resize(static_cast<size_t>(count + tail));
        // After the last sample comes its mirror image (as libswresample extends a stream), repeated for
        // streams shorter than the filter.
        for (int32_t j = 0; j < tail; ++j) {
            const int32_t period = count > 0 ? (count + j) % (2 * count) : 0;
            rest[static_cast<size_t>(count + j)] =
                count == 0 ? 0 : rest[static_cast<size_t>(period < count ? period : 2 * count - 1 - period)];
        }
    }
    zimra::P<audio::CAudioChunk> chunk = resampleAndPack(true);
    for (std::vector<int16_t>& rest : carried)
        rest.clear();
    resampler.reset();
    streamInputFrames = streamOutputFrames = 0;
    return chunk;
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::resampleAndPack(bool endOfStream) {
    if (sourceRate == targetRate) {
        const int32_t frames = carried.empty() ? 0 : static_cast<int32_t>(carried[0].size());
        streamOutputFrames += frames;
        zimra::P<audio::CAudioChunk> chunk = pack(carried, frames);
        for (std::vector<int16_t>& channel : carried)
            channel.clear();
        return chunk;
    }
    if (!resampler)
        resampler = std::make_unique<CPolyphaseResampler>(targetRate, sourceRate, 16, 10, false, 1.0);
    outputs.resize(carried.size());
    const int32_t available = carried.empty() ? 0 : static_cast<int32_t>(carried[0].size());
    int32_t capacity = static_cast<int32_t>(static_cast<int64_t>(available) * targetRate / sourceRate + 2);
    if (endOfStream)
        capacity = static_cast<int32_t>(
            std::max<int64_t>(resampler->outputsBefore(streamInputFrames) - streamOutputFrames, 0));
    std::vector<int16_t*> targets(carried.size());
    std::vector<const int16_t*> sources(carried.size());
    for (size_t c = 0; c < carried.size(); ++c) {
        outputs[c].resize(static_cast<size_t>(std::max(capacity, 1)));
        targets[c] = outputs[c].data();
        sources[c] = carried[c].data();
    }
    int32_t consumed = 0;
    const int32_t outFrames = resampler->resampleChannels(targets.data(), sources.data(),
                                                          static_cast<int32_t>(carried.size()), &consumed, available,
                                                          capacity, true);
    for (std::vector<int16_t>& input : carried)
        input.erase(input.begin(), input.begin() + consumed);
    streamOutputFrames += outFrames;
    return pack(outputs, outFrames);
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::pack(const std::vector<std::vector<int16_t>>& channels,
                                                        int32_t frames) {
    const int32_t width = targetBytesPerSample;
    zimra::P<zimra::IMemoryBlock> result = memoryManager->createMemoryBlock(width * targetChannels * frames);
    uint8_t* out = result->getData();
    if (frames > 0) {
        if (planar) {
            for (const std::vector<int16_t>& channel : channels) {
                std::memcpy(out, channel.data(), static_cast<size_t>(frames) * static_cast<size_t>(width));
                out += static_cast<size_t>(frames) * static_cast<size_t>(width);
            }
        } else if (width == 2 && targetChannels == 1) {
            std::memcpy(out, channels[0].data(), static_cast<size_t>(frames) * 2);
        } else if (width == 2 && targetChannels == 2) {
            const int16_t* left = channels[0].data();
            const int16_t* right = channels[1].data();
            for (int32_t frame = 0; frame < frames; ++frame) {
                std::memcpy(out, left + frame, 2);
                std::memcpy(out + 2, right + frame, 2);
                out += 4;
            }
        } else {
            for (int32_t frame = 0; frame < frames; ++frame) {
                for (const std::vector<int16_t>& channel : channels) {
                    const int16_t sample = channel[static_cast<size_t>(frame)];
                    if (width == 1) {
                        *out++ = static_cast<uint8_t>(static_cast<int32_t>((sample / 65535.0 + 0.5) * 255.0));
                    } else {
                        // Wider targets get the sample in their upper two bytes.
                        std::memset(out, 0, static_cast<size_t>(width) - 2);
                        std::memcpy(out + width - 2, &sample, 2);
                        out += width;
                    }
                }
            }
        }
    }
    double timestamp = static_cast<double>(producedFrames) / targetRate;
    if (startTimeSet)
        timestamp += startTime;
    producedFrames += frames;
    return zimra::create<audio::CAudioChunk>(timestamp, result);
}

zimra::P<zimra::IMemoryBlock> CSampleRateConverter::toFloatSamples(const zimra::P<zimra::IMemoryManager>& manager,
                                                                   int32_t bytesPerSample, const uint8_t* data,
                                                                   int32_t size) {
    const int32_t count = bytesPerSample > 0 ? size / bytesPerSample : 0;
    zimra::P<zimra::IMemoryBlock> block = converterBlock(manager, count * 4);
    float* out = reinterpret_cast<float*>(block->getData());
    for (int32_t i = 0; i < count; ++i) {
        switch (bytesPerSample) {
        case 1:
            out[i] = static_cast<float>((static_cast<int32_t>(data[i]) - 128) * (1.0 / 128.0));
            break;
        case 2: {
            int16_t s;
            std::memcpy(&s, data + 2 * i, 2);
            out[i] = static_cast<float>(s * (1.0 / 32768.0));
            break;
        }
        case 4: {
            int32_t s;
            std::memcpy(&s, data + 4 * i, 4);
            out[i] = static_cast<float>(s * (1.0 / 2147483648.0));
            break;
        }
        default:
            out[i] = 0.0f;
        }
    }
    return block;
}

}  // namespace quzo2::samplerateconverter
