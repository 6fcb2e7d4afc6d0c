// The Ogg Vorbis writer.
#include "quzo2/vorbis/COGGFormat.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <cstring>
#include <exception>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "zimra/CException.h"
#include "zimra/Create.h"

namespace quzo2::vorbis {

using common::formatMessage;

namespace {

constexpr int32_t kVorbisFloorPerChannel = 15000;

// Where the framework's channel n goes in Vorbis order (L R C LFE Ls Rs Lb Rb in, L C R Ls Rs Lb Rb LFE out).
int vorbisChannelIndex(int32_t channels, int32_t channel) {
    static const int three[] = {0, 2, 1};
    static const int five[] = {0, 2, 1, 3, 4};
    static const int six[] = {0, 2, 1, 5, 3, 4};
    static const int eight[] = {0, 2, 1, 7, 3, 4, 5, 6};
    switch (channels) {
    case 3: return three[channel];
    case 5: return five[channel];
    case 6: return six[channel];
    case 8: return eight[channel];
    default: return channel;
    }
}

}  // namespace

struct COGGFormat::State {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state ogg;
    bool infoReady = false;
    bool analysisReady = false;
    bool blockReady = false;
    bool oggReady = false;

    State() {
        std::memset(&info, 0, sizeof info);
        std::memset(&comment, 0, sizeof comment);
        std::memset(&dsp, 0, sizeof dsp);
        std::memset(&block, 0, sizeof block);
        std::memset(&ogg, 0, sizeof ogg);
    }
    ~State() {
        if (oggReady)
            ogg_stream_clear(&ogg);
        if (blockReady)
            vorbis_block_clear(&block);
        if (analysisReady)
            vorbis_dsp_clear(&dsp);
        if (infoReady) {
            vorbis_comment_clear(&comment);
            vorbis_info_clear(&info);
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

COGGFormat::COGGFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                       const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample) {}

COGGFormat::~COGGFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; close has logged the failure.
    }
}

bool COGGFormat::isOpened() {
    return stream && !stream->isClosed() && state;
}

int32_t COGGFormat::getEffectiveBitRate() const {
    if (nominalBitRate < 0)
        return -1;
    const int32_t floor = channelCount * kVorbisFloorPerChannel;
    return nominalBitRate / std::max(channelCount, 1) < kVorbisFloorPerChannel ? floor : nominalBitRate;
}

double COGGFormat::getEffectiveQuality() const {
    return quality > 0.0 ? quality : 1.0;
}

[[noreturn]] void COGGFormat::fail(const char* what, int code) {
    const zimra::String text = formatMessage("COGGFormat: %s returned %d for %s", what, code, target->toString());
    common::logFormat(*context, common::ILogManager::kError, text);
    throw common::CQUZOError(text);
}

void COGGFormat::writePage(const void* header, long headerBytes, const void* body, long bodyBytes) {
    stream->writeFully(header, static_cast<int32_t>(headerBytes));
    stream->writeFully(body, static_cast<int32_t>(bodyBytes));
}

void COGGFormat::open() {
    const zimra::String uriText = target->toString();
    common::logFormat(*context, common::ILogManager::kInfo, formatMessage("COGGFormat: trying to open %s", uriText));
    try {
        stream = common::openFormatOutStream(*target);
    } catch (...) {
        common::logFormat(*context, common::ILogManager::kInfo,
                          formatMessage("COGGFormat: error creating output stream (%s)", uriText));
        stream = nullptr;
        return;
    }
    try {
        finished = false;
        state = std::make_unique<State>();
        vorbis_info_init(&state->info);
        vorbis_comment_init(&state->comment);
        state->infoReady = true;
        int result;
        if (nominalBitRate < 0) {
            result = vorbis_encode_init_vbr(&state->info, channelCount, sampleRate,
                                            static_cast<float>(getEffectiveQuality()));
        } else {
            const long rate = getEffectiveBitRate();
            result = vorbis_encode_init(&state->info, channelCount, sampleRate, rate, rate, rate);
        }
        if (result != 0)
            fail("vorbis_encode_init", result);
        if ((result = vorbis_analysis_init(&state->dsp, &state->info)) != 0)
            fail("vorbis_analysis_init", result);
        state->analysisReady = true;
        if ((result = vorbis_block_init(&state->dsp, &state->block)) != 0)
            fail("vorbis_block_init", result);
        state->blockReady = true;
        if ((result = ogg_stream_init(&state->ogg, 0)) != 0)
            fail("ogg_stream_init", result);
        state->oggReady = true;
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        if ((result = vorbis_analysis_headerout(&state->dsp, &state->comment, &identification, &comments,
                                                &codebooks)) != 0)
            fail("vorbis_analysis_headerout", result);
        for (ogg_packet* packet : {&identification, &comments, &codebooks}) {
            if ((result = ogg_stream_packetin(&state->ogg, packet)) != 0)
                fail("ogg_stream_packetin", result);
        }
        ogg_page page;
        while (ogg_stream_flush(&state->ogg, &page) != 0)
            writePage(page.header, page.header_len, page.body, page.body_len);
    } catch (const zimra::CException& e) {
        common::logFormat(*context, common::ILogManager::kError,
                          formatMessage("COGGFormat: Exception '%s' for %s", e.getMessage(), uriText));
        releaseState();
    } catch (...) {
        common::logFormat(*context, common::ILogManager::kInfo,
                          formatMessage("COGGFormat: error creating output stream (%s)", uriText));
        releaseState();
    }
}

void COGGFormat::releaseState() {
    state.reset();
    if (stream) {
        zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
        stream = nullptr;
        try {
            closing->close();
        } catch (...) {
            // The writer has failed already; that failure is what its caller hears about.
        }
    }
}

void COGGFormat::drain() {
    if (!stream)
        throw common::CQUZOError("error during OGG encoding");
    bool endWritten = false;
    int result;
    while ((result = vorbis_analysis_blockout(&state->dsp, &state->block)) == 1) {
        if ((result = vorbis_analysis(&state->block, nullptr)) != 0)
            fail("vorbis_analysis", result);
        if ((result = vorbis_bitrate_addblock(&state->block)) != 0)
            fail("vorbis_bitrate_addblock", result);
        ogg_packet packet;
        while ((result = vorbis_bitrate_flushpacket(&state->dsp, &packet)) == 1) {
            if ((result = ogg_stream_packetin(&state->ogg, &packet)) != 0)
                fail("ogg_stream_packetin", result);
            ogg_page page;
            while (!endWritten && ogg_stream_pageout(&state->ogg, &page) != 0) {
                writePage(page.header, page.header_len, page.body, page.body_len);
                if (ogg_page_eos(&page))
                    endWritten = true;
            }
        }
        if (result < 0)
            fail("vorbis_bitrate_flushpacket", result);
    }
    if (result < 0)
        fail("vorbis_analysis_blockout", result);
}

void COGGFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened())
        throw common::CQUZOError("COGGFormat: writeAudioChunk failed (format not open)");
    if (!pAudioChunk || channelCount <= 0 || bytesPerSample <= 0)
        return;
    const int32_t frames = pAudioChunk->getSize() / (channelCount * bytesPerSample);
    if (frames == 0)
        return;
    float** buffers = vorbis_analysis_buffer(&state->dsp, frames);
    const uint8_t* in = pAudioChunk->getData();
    for (int32_t channel = 0; channel < channelCount; ++channel) {
        float* out = buffers[vorbisChannelIndex(channelCount, channel)];
        const uint8_t* sample = in + channel * bytesPerSample;
        const size_t stride = static_cast<size_t>(channelCount) * static_cast<size_t>(bytesPerSample);
        for (int32_t frame = 0; frame < frames; ++frame, sample += stride) {
            int16_t value;
            if (bytesPerSample == 1)
                value = static_cast<int16_t>((static_cast<int32_t>(sample[0]) - 128) * 256);
            else
                std::memcpy(&value, sample + bytesPerSample - 2, 2);  // the upper 16 bits of wider samples
            out[frame] = static_cast<float>(value * 3.0517578125e-05);
        }
    }
    const int result = vorbis_analysis_wrote(&state->dsp, frames);
    if (result != 0)
        fail("vorbis_analysis_wrote", result);
    drain();
}

void COGGFormat::close() {
    if (!stream || !state)
        return;
    if (stream->isClosed()) {
        releaseState();
        return;
    }
    try {
        if (!finished) {
            finished = true;
            const int result = vorbis_analysis_wrote(&state->dsp, 0);
            if (result != 0)
                fail("vorbis_analysis_wrote", result);
            drain();
            // Pages libogg still holds (the end of stream among them).
            ogg_page page;
            while (ogg_stream_flush(&state->ogg, &page) != 0)
                writePage(page.header, page.header_len, page.body, page.body_len);
        }
        zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
        stream = nullptr;
        closing->close();
    } catch (...) {
        releaseState();
        throw;
    }
    state.reset();
}

zimra::P<zimra::CURI> COGGFormat::getURI() {
    return target;
}

bool COGGFormat::isLicenceFree() {
    return true;
}

zimra::String COGGFormat::getPluginName() {
    return pluginName;
}

int64_t COGGFormat::getEstimatedSizeBytes(double fDuration) {
    if (nominalBitRate < 0)
        return 0;
    return static_cast<int64_t>(nominalBitRate / 8) * static_cast<int64_t>(fDuration);
}

int32_t COGGFormat::getSampleRate() {
    return sampleRate;
}

int32_t COGGFormat::getChannelCount() {
    return channelCount;
}

int32_t COGGFormat::getBytesPerSample() {
    return bytesPerSample;
}

void COGGFormat::setAudioQuality(double fQuality) {
    quality = fQuality;
}

int32_t COGGFormat::setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) {
    const auto toBits = [](int32_t value) { return value < 1000 ? value * 1000 : value; };
    nominalBitRate = toBits(nNominal);
    minBitRate = toBits(nMin);
    maxBitRate = toBits(nMax);
    if (minBitRate <= 0 || minBitRate == nominalBitRate)
        minBitRate = -1;
    if (maxBitRate <= 0 || maxBitRate == nominalBitRate)
        maxBitRate = -1;
    return nominalBitRate;
}

}  // namespace quzo2::vorbis
