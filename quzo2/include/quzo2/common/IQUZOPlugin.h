// The media plug-in object and the two records that creators of sources and writers pass by value.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

class IFormat;
class IPluginExtensions;
class ISource;

class IQUZOPlugin : public virtual zimra::IBase {
public:
    // Writer parameters: 120 bytes of little-endian 32-bit fields. A plug-in copies a caller's record only
    // up to the caller's size field, at most 120 bytes.
    struct SFormatParams {
        uint32_t size = sizeof(SFormatParams);
        int32_t videoWidth = 0;
        int32_t videoHeight = 0;
        int32_t gopSize = 0;
        int32_t maxBFrames = 0;
        int32_t videoBitRate = 0;
        int32_t rateControlBufferSize = 0;
        int32_t timeBaseNum = 0;  // the frame-rate denominator
        int32_t timeBaseDen = 0;  // the frame-rate numerator
        int32_t pixelAspectNum = 0;
        int32_t pixelAspectDen = 0;
        int32_t profile = 0;
        int32_t level = 0;
        int32_t minQuantizer = 0;
        int32_t maxQuantizer = 0;
        int32_t videoVariableRate = 0;
        int32_t vbrMinQuantizer = 0;
        int32_t vbrMaxQuantizer = 0;
        int32_t vbrMinRate = 0;
        int32_t vbrMaxRate = 0;
        int32_t passNumber = 0;
        int32_t audioVariableRate = 0;
        int32_t audioMinRate = 0;
        int32_t audioMaxRate = 0;
        int32_t sampleRate = 0;
        int32_t channelCount = 0;
        int32_t bytesPerSample = 0;
        int32_t audioBitRate = 0;
        int32_t pcmSamplesPerFrame = 0;
        int32_t reserved = 0;
    };

    // Source parameters: 36 bytes; the plug-in host needs the three audio fields non-zero for audio.
    struct SSourceParams {
        uint32_t size = sizeof(SSourceParams);
        bool keepOpen = false;
        uint8_t padding[3] = {};
        int32_t sampleRate = 0;
        int32_t channelCount = 0;
        int32_t bytesPerSample = 0;
        uint8_t reserved[16] = {};
    };

    // Media kinds of the bit sets below.
    static constexpr int32_t kMediaVideo = 1;
    static constexpr int32_t kMediaAudio = 2;

    virtual zimra::String getPluginName() = 0;
    // Bit set of the media kinds the plug-in offers.
    virtual int32_t getValidTypes() = 0;
    virtual zimra::P<IPluginExtensions> getValidExtensions(int32_t kinds) = 0;
    // Null when the plug-in cannot read the URI.
    virtual zimra::P<ISource> tryCreateSource(const zimra::IURI& uri, int32_t kinds, bool bDontCloseAfterTesting,
                                              SSourceParams* params) = 0;
    // Null when the plug-in cannot write the URI.
    virtual zimra::P<IFormat> tryCreateFormat(const zimra::IURI& uri, int32_t kinds, bool bDontCloseAfterTesting,
                                              SFormatParams* params) = 0;
    // A muxer for the URI in `muxer`; plug-ins without muxers leave it null and answer false.
    virtual bool tryCreateMuxer(zimra::P<zimra::IBase>& muxer, const zimra::IURI& uri, void* parameter) = 0;
};

static_assert(sizeof(IQUZOPlugin::SFormatParams) == 120);
static_assert(offsetof(IQUZOPlugin::SFormatParams, videoVariableRate) == 60);
static_assert(offsetof(IQUZOPlugin::SFormatParams, passNumber) == 80);
static_assert(offsetof(IQUZOPlugin::SFormatParams, sampleRate) == 96);
static_assert(offsetof(IQUZOPlugin::SFormatParams, audioBitRate) == 108);
static_assert(offsetof(IQUZOPlugin::SFormatParams, pcmSamplesPerFrame) == 112);
static_assert(sizeof(IQUZOPlugin::SSourceParams) == 36);
static_assert(offsetof(IQUZOPlugin::SSourceParams, sampleRate) == 8);
static_assert(offsetof(IQUZOPlugin::SSourceParams, bytesPerSample) == 16);

}  // namespace quzo2::common
