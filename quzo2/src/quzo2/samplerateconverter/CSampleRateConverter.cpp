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

zimra::P<zimra::IMemoryBlock> CSampleRateConverter::toShortSamples(const uint8_t* data, int32_t frames) {
    const int32_t samples = frames * sourceChannels;
    zimra::P<zimra::IMemoryBlock> block = memoryManager->createMemoryBlock(samples * 2);
    int16_t* out = reinterpret_cast<int16_t*>(block->getData());
    switch (sourceBytesPerSample) {
    case 1:
        for (int32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>((static_cast<int32_t>(data[i]) - 128) * 256);
        break;
    case 2:
        std::memcpy(out, data, static_cast<size_t>(samples) * 2);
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
    return block;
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

    const zimra::P<zimra::IMemoryBlock> shorts = toShortSamples(data, frames);
    const int16_t* interleaved = reinterpret_cast<const int16_t*>(shorts->getData());

    std::vector<zimra::P<zimra::IMemoryBlock>> channels(static_cast<size_t>(targetChannels));
    std::vector<int32_t> channelSamples(static_cast<size_t>(targetChannels));
    std::vector<int16_t*> targets(static_cast<size_t>(targetChannels));
    for (size_t c = 0; c < channels.size(); ++c) {
        const int32_t carry = static_cast<int32_t>(carried[c].size());
        channels[c] = memoryManager->createMemoryBlock((carry + frames) * 2);
        int16_t* buffer = reinterpret_cast<int16_t*>(channels[c]->getData());
        std::copy(carried[c].begin(), carried[c].end(), buffer);
        targets[c] = buffer + carry;
        channelSamples[c] = carry + frames;
    }
    std::vector<const int16_t*> sources(static_cast<size_t>(sourceChannels));
    for (size_t c = 0; c < sources.size(); ++c)
        sources[c] = interleaved + c;
    converter.convert(frames, sources.data(), sourceChannels * 2, targets.data());
    streamInputFrames += frames;
    return resampleAndPack(channels, channelSamples, false);
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::flush() {
    if (sourceRate == targetRate || resamplers.empty() || streamInputFrames == 0) {
        streamInputFrames = streamOutputFrames = 0;
        return pack({}, 0);
    }
    std::vector<zimra::P<zimra::IMemoryBlock>> channels(static_cast<size_t>(targetChannels));
    std::vector<int32_t> channelSamples(static_cast<size_t>(targetChannels));
    const int32_t tail = resamplers[0]->getLookAhead() + resamplers[0]->getFilterLength();
    for (size_t c = 0; c < channels.size(); ++c) {
        const std::vector<int16_t>& rest = carried[c];
        const int32_t count = static_cast<int32_t>(rest.size());
        channels[c] = memoryManager->createMemoryBlock((count + tail) * 2);
        int16_t* buffer = reinterpret_cast<int16_t*>(channels[c]->getData());
        std::copy(rest.begin(), rest.end(), buffer);
        // After the last sample comes its mirror image (as libswresample extends a stream), repeated for
        // streams shorter than the filter.
        for (int32_t j = 0; j < tail; ++j) {
            const int32_t period = count > 0 ? (count + j) % (2 * count) : 0;
            buffer[count + j] = count == 0 ? 0 : rest[static_cast<size_t>(period < count ? period : 2 * count - 1 - period)];
        }
        channelSamples[c] = count + tail;
    }
    zimra::P<audio::CAudioChunk> chunk = resampleAndPack(channels, channelSamples, true);
    for (std::vector<int16_t>& rest : carried)
        rest.clear();
    resamplers.clear();
    streamInputFrames = streamOutputFrames = 0;
    return chunk;
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::resampleAndPack(
    const std::vector<zimra::P<zimra::IMemoryBlock>>& channels, const std::vector<int32_t>& channelSamples,
    bool endOfStream) {
    if (sourceRate == targetRate) {
        streamOutputFrames += channelSamples.empty() ? 0 : channelSamples[0];
        return pack(channels, channelSamples.empty() ? 0 : channelSamples[0]);
    }
    if (resamplers.empty()) {
        for (int32_t c = 0; c < targetChannels; ++c)
            resamplers.push_back(std::make_unique<CPolyphaseResampler>(targetRate, sourceRate, 16, 10, false, 1.0));
    }
    std::vector<zimra::P<zimra::IMemoryBlock>> outputs(channels.size());
    int32_t outFrames = 0;
    for (size_t c = 0; c < channels.size(); ++c) {
        const int16_t* input = reinterpret_cast<const int16_t*>(channels[c]->getData());
        int32_t capacity = static_cast<int32_t>(
            static_cast<int64_t>(channelSamples[c]) * targetRate / sourceRate + 2);
        if (endOfStream) {
            const int64_t owed = resamplers[c]->outputsBefore(streamInputFrames) - streamOutputFrames;
            capacity = static_cast<int32_t>(std::max<int64_t>(owed, 0));
        }
        outputs[c] = memoryManager->createMemoryBlock(std::max(capacity, 1) * 2);
        int32_t consumed = 0;
        const int32_t made = resamplers[c]->resample(reinterpret_cast<int16_t*>(outputs[c]->getData()), input,
                                                     &consumed, channelSamples[c], capacity, true);
        carried[c].assign(input + consumed, input + channelSamples[c]);
        if (c == 0)
            outFrames = made;
    }
    streamOutputFrames += outFrames;
    return pack(outputs, outFrames);
}

zimra::P<audio::CAudioChunk> CSampleRateConverter::pack(const std::vector<zimra::P<zimra::IMemoryBlock>>& outputs,
                                                        int32_t frames) {
    const int32_t width = targetBytesPerSample;
    zimra::P<zimra::IMemoryBlock> result = memoryManager->createMemoryBlock(width * targetChannels * frames);
    uint8_t* out = result->getData();
    if (frames > 0) {
        if (planar) {
            for (size_t c = 0; c < outputs.size(); ++c) {
                std::memcpy(out, outputs[c]->getData(), static_cast<size_t>(frames) * static_cast<size_t>(width));
                out += static_cast<size_t>(frames) * static_cast<size_t>(width);
            }
        } else if (width == 2 && targetChannels == 1) {
            std::memcpy(out, outputs[0]->getData(), static_cast<size_t>(frames) * 2);
        } else {
            std::vector<const int16_t*> channelData(outputs.size());
            for (size_t c = 0; c < outputs.size(); ++c)
                channelData[c] = reinterpret_cast<const int16_t*>(outputs[c]->getData());
            for (int32_t frame = 0; frame < frames; ++frame) {
                for (size_t c = 0; c < outputs.size(); ++c) {
                    const int16_t sample = channelData[c][frame];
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
