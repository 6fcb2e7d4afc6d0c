// The framework's converter of PCM chunks between layouts: sample width, channel layout and sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/samplerateconverter/CPolyphaseResampler.h"
#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"
#include "zimra/P.h"

namespace quzo2::samplerateconverter {

// Three stages: the samples become 16-bit, a fixed channel converter maps the channels, and one
// polyphase resampler per target channel changes the rate (16 taps, 1,024 phases, no interpolation,
// cutoff 1.0), with the input it did not consume carried into the next call. Equal rates skip the
// resampler, so samples pass bit for bit. Chunks of one stream come in time order; flush ends the stream
// and hands out what the resamplers still hold. Not locked: one thread drives a converter.
class CSampleRateConverter : public zimra::CObject {
public:
    // Converts frames of 16-bit samples: each source pointer advances by the stride in bytes, so
    // interleaved input is read in place; each target pointer advances by one sample.
    class CChannelConverter : public zimra::CObject {
    public:
        // -1 as the configuration means any.
        CChannelConverter(int32_t sourceChannels, int32_t targetChannels, int32_t configuration);
        int32_t getSourceChannelCount() const { return sourceChannels; }
        int32_t getTargetChannelCount() const { return targetChannels; }
        int32_t getConfiguration() const { return configuration; }
        virtual void convert(int32_t frames, const int16_t* const* sources, int32_t sourceStride,
                             int16_t* const* targets) const = 0;
        // The 27 converters in search order.
        static std::vector<zimra::P<CChannelConverter>> createTable();

    private:
        int32_t sourceChannels;
        int32_t targetChannels;
        int32_t configuration;
    };
    class CMonoToMonoConverter;
    class CMonoToStereoConverter;
    class CMonoTo3ChannelConverter;
    class CMonoTo6ChannelConverter;
    class CStereoToMonoConverter;
    class CStereoToStereoConverter;
    class CStereoTo3ChannelConverter;
    class CStereoTo6ChannelConverter;
    class C3ChannelToMonoConverter;
    class C3ChannelToStereoConverter;
    class C3ChannelTo3ChannelConverter;
    class C3ChannelTo6ChannelConverterAcmod4;
    class C3ChannelTo6ChannelConverter;
    class C4ChannelToStereoConverterAcmod5;
    class C4ChannelToStereoConverter;
    class C4ChannelTo4ChannelConverter;
    class C4ChannelTo6ChannelConverterAcmod6;
    class C4ChannelTo6ChannelConverter;
    class C5ChannelToStereoConverter;
    class C5ChannelTo5ChannelConverter;
    class C5ChannelTo6Converter;
    class C6ChannelToMonoConverter;
    class C6ChannelToStereoConverter;
    class C6ChannelTo3ChannelConverter;
    class C6ChannelTo6ChannelConverter;
    class C8ChannelToStereoConverter;
    class C8ChannelTo6ChannelConverter;

    // Without a memory manager the converter makes one of its own (30 size classes).
    CSampleRateConverter(int32_t sourceRate, int32_t sourceChannels, int32_t sourceBytesPerSample, int32_t targetRate,
                         int32_t targetChannels, int32_t targetBytesPerSample,
                         const zimra::P<zimra::IMemoryManager>& memoryManager, bool planar = false);
    ~CSampleRateConverter() override;

    // The next chunk in the target layout. configuration: the source's channel configuration, -1 when
    // unknown. An empty input gives an empty chunk at the current time. Throws zimra::CError for a source
    // without channels or sample width, a width without rule, or channel counts without converter; the
    // carried state is then as before the call.
    zimra::P<audio::CAudioChunk> convert(const uint8_t* data, int32_t size, int32_t configuration);
    zimra::P<audio::CAudioChunk> convert(const zimra::P<audio::IAudioChunk>& chunk, int32_t configuration);
    // The rest of the stream: the output the resamplers still owe for the input given so far, so that the
    // whole stream yields ceil(input frames x target rate / source rate) frames. The next convert starts a
    // new stream (the time line goes on).
    zimra::P<audio::CAudioChunk> flush();

    void setStartTime(double seconds);
    bool hasStartTime() const { return startTimeSet; }

    // 32-bit floats from samples of 1 (unsigned), 2 or 4 bytes; a new block when no manager is given.
    static zimra::P<zimra::IMemoryBlock> toFloatSamples(const zimra::P<zimra::IMemoryManager>& memoryManager,
                                                        int32_t bytesPerSample, const uint8_t* data, int32_t size);

private:
    // The input as 16-bit samples: the data itself for 16-bit input, else converted into a scratch buffer.
    const int16_t* toShortSamples(const uint8_t* data, int32_t frames);
    const CChannelConverter& findChannelConverter(int32_t configuration) const;
    // Resamples what the channel buffers hold (everything when the stream ends) and packs the result.
    zimra::P<audio::CAudioChunk> resampleAndPack(bool endOfStream);
    zimra::P<audio::CAudioChunk> pack(const std::vector<std::vector<int16_t>>& outputs, int32_t frames);

    int32_t sourceRate;
    int32_t sourceChannels;
    int32_t sourceBytesPerSample;
    int32_t targetRate;
    int32_t targetChannels;
    int32_t targetBytesPerSample;
    bool planar;
    zimra::P<zimra::IMemoryManager> memoryManager;
    double startTime = -1.0;
    bool startTimeSet = false;
    int64_t producedFrames = 0;
    // Per target channel: the samples the resampler has not consumed yet, then the new ones; and the
    // resampler's output. Kept from call to call, so a steady stream allocates nothing here.
    std::vector<std::vector<int16_t>> carried;
    std::vector<std::vector<int16_t>> outputs;
    std::vector<int16_t> shortScratch;
    // One resampler serves all channels: they share their positions.
    std::unique_ptr<CPolyphaseResampler> resampler;
    // Input frames given and output frames made since the stream began; flush evens them out.
    int64_t streamInputFrames = 0;
    int64_t streamOutputFrames = 0;
    std::vector<zimra::P<CChannelConverter>> channelConverters;
};

}  // namespace quzo2::samplerateconverter
