// The fixed channel converters of the sample-rate converter and their search table.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/Create.h"

namespace quzo2::samplerateconverter {

namespace {

// Saturating mix of x into t: opposite signs add; equal signs add and take off their product's share.
inline int16_t channelMix(int32_t t, int32_t x) {
    if (t < 0 && x < 0)
        return static_cast<int16_t>(t + x + (t * x) / 32768);
    if (t > 0 && x > 0)
        return static_cast<int16_t>(t + x - (t * x) / 32767);
    return static_cast<int16_t>(t + x);
}

// x times sqrt(2) / 2, truncated toward zero.
inline int32_t channelHalf(int32_t x) {
    return static_cast<int32_t>(x * 0.7071067811865476);
}

// Reads the source samples of one frame and writes the target samples through a per-row rule; the channel
// counts are constants of each row, so the loops unroll.
template <int32_t SourceCount, int32_t TargetCount, class Rule>
void channelConvertFrames(int32_t frames, const int16_t* const* sources, int32_t stride, int16_t* const* targets,
                          Rule rule) {
    const uint8_t* in[SourceCount];
    int16_t* out[TargetCount];
    for (int32_t c = 0; c < SourceCount; ++c)
        in[c] = reinterpret_cast<const uint8_t*>(sources[c]);
    for (int32_t c = 0; c < TargetCount; ++c)
        out[c] = targets[c];
    int32_t s[SourceCount];
    int16_t t[TargetCount];
    for (int32_t frame = 0; frame < frames; ++frame) {
        for (int32_t c = 0; c < SourceCount; ++c) {
            int16_t sample;
            std::memcpy(&sample, in[c] + static_cast<ptrdiff_t>(frame) * stride, 2);
            s[c] = sample;
        }
        rule(s, t);
        for (int32_t c = 0; c < TargetCount; ++c)
            out[c][frame] = t[c];
    }
}

}  // namespace

CSampleRateConverter::CChannelConverter::CChannelConverter(int32_t sourceChannels, int32_t targetChannels,
                                                           int32_t configuration)
    : sourceChannels(sourceChannels), targetChannels(targetChannels), configuration(configuration) {}

// One class per table row. L, R, C, LFE, Ls, Rs, Lb, Rb in the layouts' channel order.
#define QUZO2_CHANNEL_CONVERTER(NAME, SOURCES, TARGETS, CONFIGURATION, BODY)                                 \
    class CSampleRateConverter::NAME : public CSampleRateConverter::CChannelConverter {                      \
    public:                                                                                                  \
        NAME() : CChannelConverter(SOURCES, TARGETS, CONFIGURATION) {}                                       \
        void convert(int32_t frames, const int16_t* const* sources, int32_t sourceStride,                    \
                     int16_t* const* targets) const override {                                               \
            channelConvertFrames<SOURCES, TARGETS>(frames, sources, sourceStride, targets,                   \
                                                   [](const int32_t* s, int16_t* t) { BODY; });              \
        }                                                                                                    \
    };

QUZO2_CHANNEL_CONVERTER(CMonoToMonoConverter, 1, 1, -1, t[0] = static_cast<int16_t>(s[0]))
QUZO2_CHANNEL_CONVERTER(CMonoToStereoConverter, 1, 2, -1, t[0] = t[1] = static_cast<int16_t>(s[0]))
QUZO2_CHANNEL_CONVERTER(CMonoTo3ChannelConverter, 1, 3, -1, t[0] = t[1] = 0; t[2] = static_cast<int16_t>(s[0]))
QUZO2_CHANNEL_CONVERTER(CMonoTo6ChannelConverter, 1, 6, -1,
                        t[0] = t[1] = t[3] = t[4] = t[5] = 0; t[2] = static_cast<int16_t>(s[0]))
QUZO2_CHANNEL_CONVERTER(CStereoToMonoConverter, 2, 1, -1, t[0] = channelMix(s[0], s[1]))
QUZO2_CHANNEL_CONVERTER(CStereoToStereoConverter, 2, 2, -1,
                        t[0] = static_cast<int16_t>(s[0]); t[1] = static_cast<int16_t>(s[1]))
QUZO2_CHANNEL_CONVERTER(CStereoTo3ChannelConverter, 2, 3, -1,
                        t[0] = static_cast<int16_t>(s[0]); t[1] = static_cast<int16_t>(s[1]); t[2] = 0)
QUZO2_CHANNEL_CONVERTER(CStereoTo6ChannelConverter, 2, 6, -1,
                        t[0] = static_cast<int16_t>(s[0]); t[1] = static_cast<int16_t>(s[1]);
                        t[2] = t[3] = t[4] = t[5] = 0)
QUZO2_CHANNEL_CONVERTER(C3ChannelToMonoConverter, 3, 1, -1, t[0] = channelMix(channelMix(s[2], s[0]), s[1]))
QUZO2_CHANNEL_CONVERTER(C3ChannelToStereoConverter, 3, 2, -1,
                        t[0] = channelMix(channelHalf(s[2]), s[0]); t[1] = channelMix(channelHalf(s[2]), s[1]))
QUZO2_CHANNEL_CONVERTER(C3ChannelTo3ChannelConverter, 3, 3, -1,
                        for (int c = 0; c < 3; ++c) t[c] = static_cast<int16_t>(s[c]))
QUZO2_CHANNEL_CONVERTER(C3ChannelTo6ChannelConverterAcmod4, 3, 6, 4,
                        t[0] = static_cast<int16_t>(s[0]); t[1] = static_cast<int16_t>(s[1]); t[2] = t[3] = 0;
                        t[4] = t[5] = static_cast<int16_t>(s[2]))
QUZO2_CHANNEL_CONVERTER(C3ChannelTo6ChannelConverter, 3, 6, -1,
                        for (int c = 0; c < 3; ++c) t[c] = static_cast<int16_t>(s[c]); t[3] = t[4] = t[5] = 0)
QUZO2_CHANNEL_CONVERTER(C4ChannelToStereoConverterAcmod5, 4, 2, 5,
                        t[0] = channelMix(channelMix(s[0], channelHalf(s[2])), channelHalf(s[3]));
                        t[1] = channelMix(channelMix(s[1], channelHalf(s[2])), channelHalf(s[3])))
QUZO2_CHANNEL_CONVERTER(C4ChannelToStereoConverter, 4, 2, -1,
                        t[0] = channelMix(s[0], channelHalf(s[2])); t[1] = channelMix(s[1], channelHalf(s[3])))
QUZO2_CHANNEL_CONVERTER(C4ChannelTo4ChannelConverter, 4, 4, -1,
                        for (int c = 0; c < 4; ++c) t[c] = static_cast<int16_t>(s[c]))
QUZO2_CHANNEL_CONVERTER(C4ChannelTo6ChannelConverterAcmod6, 4, 6, -1,
                        t[0] = static_cast<int16_t>(s[0]); t[1] = static_cast<int16_t>(s[1]); t[2] = t[3] = 0;
                        t[4] = static_cast<int16_t>(s[2]); t[5] = static_cast<int16_t>(s[3]))
QUZO2_CHANNEL_CONVERTER(C4ChannelTo6ChannelConverter, 4, 6, 5,
                        for (int c = 0; c < 3; ++c) t[c] = static_cast<int16_t>(s[c]); t[3] = 0;
                        t[4] = t[5] = static_cast<int16_t>(s[3]))
QUZO2_CHANNEL_CONVERTER(C5ChannelToStereoConverter, 5, 2, -1,
                        t[0] = channelMix(channelMix(s[0], channelHalf(s[2])), channelHalf(s[3]));
                        t[1] = channelMix(channelMix(s[1], channelHalf(s[2])), channelHalf(s[4])))
QUZO2_CHANNEL_CONVERTER(C5ChannelTo5ChannelConverter, 5, 5, -1,
                        for (int c = 0; c < 5; ++c) t[c] = static_cast<int16_t>(s[c]))
QUZO2_CHANNEL_CONVERTER(C5ChannelTo6Converter, 5, 6, -1,
                        for (int c = 0; c < 3; ++c) t[c] = static_cast<int16_t>(s[c]); t[3] = 0;
                        t[4] = static_cast<int16_t>(s[3]); t[5] = static_cast<int16_t>(s[4]))
QUZO2_CHANNEL_CONVERTER(C6ChannelToMonoConverter, 6, 1, -1,
                        t[0] = channelMix(channelMix(channelMix(channelMix(s[2], s[0]), s[1]), s[4]), s[5]))
QUZO2_CHANNEL_CONVERTER(C6ChannelToStereoConverter, 6, 2, -1,
                        t[0] = channelMix(channelMix(s[0], channelHalf(s[2])), channelHalf(s[4]));
                        t[1] = channelMix(channelMix(s[1], channelHalf(s[2])), channelHalf(s[5])))
QUZO2_CHANNEL_CONVERTER(C6ChannelTo3ChannelConverter, 6, 3, -1,
                        t[0] = channelMix(s[0], channelHalf(s[4])); t[1] = channelMix(s[1], channelHalf(s[5]));
                        t[2] = static_cast<int16_t>(s[2]))
QUZO2_CHANNEL_CONVERTER(C6ChannelTo6ChannelConverter, 6, 6, -1,
                        for (int c = 0; c < 6; ++c) t[c] = static_cast<int16_t>(s[c]))
QUZO2_CHANNEL_CONVERTER(C8ChannelToStereoConverter, 8, 2, -1,
                        t[0] = channelMix(channelMix(s[0], channelHalf(s[2])), channelHalf(s[4]));
                        t[1] = channelMix(channelMix(s[1], channelHalf(s[2])), channelHalf(s[5])))
QUZO2_CHANNEL_CONVERTER(C8ChannelTo6ChannelConverter, 8, 6, -1,
                        for (int c = 0; c < 4; ++c) t[c] = static_cast<int16_t>(s[c]);
                        t[4] = channelMix(s[4], channelHalf(s[6])); t[5] = channelMix(s[5], channelHalf(s[7])))

#undef QUZO2_CHANNEL_CONVERTER

std::vector<zimra::P<CSampleRateConverter::CChannelConverter>> CSampleRateConverter::CChannelConverter::createTable() {
    return {
        zimra::create<CMonoToMonoConverter>(),          zimra::create<CMonoToStereoConverter>(),
        zimra::create<CMonoTo3ChannelConverter>(),      zimra::create<CMonoTo6ChannelConverter>(),
        zimra::create<CStereoToMonoConverter>(),        zimra::create<CStereoToStereoConverter>(),
        zimra::create<CStereoTo3ChannelConverter>(),    zimra::create<CStereoTo6ChannelConverter>(),
        zimra::create<C3ChannelToMonoConverter>(),      zimra::create<C3ChannelToStereoConverter>(),
        zimra::create<C3ChannelTo3ChannelConverter>(),  zimra::create<C3ChannelTo6ChannelConverterAcmod4>(),
        zimra::create<C3ChannelTo6ChannelConverter>(),  zimra::create<C4ChannelToStereoConverterAcmod5>(),
        zimra::create<C4ChannelToStereoConverter>(),    zimra::create<C4ChannelTo4ChannelConverter>(),
        zimra::create<C4ChannelTo6ChannelConverterAcmod6>(), zimra::create<C4ChannelTo6ChannelConverter>(),
        zimra::create<C5ChannelToStereoConverter>(),    zimra::create<C5ChannelTo5ChannelConverter>(),
        zimra::create<C5ChannelTo6Converter>(),         zimra::create<C6ChannelToMonoConverter>(),
        zimra::create<C6ChannelToStereoConverter>(),    zimra::create<C6ChannelTo3ChannelConverter>(),
        zimra::create<C6ChannelTo6ChannelConverter>(),  zimra::create<C8ChannelToStereoConverter>(),
        zimra::create<C8ChannelTo6ChannelConverter>(),
    };
}

}  // namespace quzo2::samplerateconverter
