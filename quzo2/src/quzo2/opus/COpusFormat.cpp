// The Ogg Opus writer.
#include "quzo2/opus/COpusFormat.h"

#include <ogg/ogg.h>
#include <opus.h>
#include <sys/random.h>

#include <cstring>
#include <exception>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "quzo2/opus/COpusHeader.h"
#include "quzo2/opus/COpusTags.h"
#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace quzo2::opus {

using common::formatMessage;

namespace {

constexpr int32_t kOpusFrameMilliseconds = 60;
constexpr int32_t kOpusApplicationAudio = 2049;
constexpr long kOpusPageFill = 65025;

int32_t opusEncoderRateFor(int32_t inputRate) {
    if (inputRate >= 44100)
        return 48000;
    if (inputRate >= 24000)
        return 24000;
    if (inputRate >= 16000)
        return 16000;
    if (inputRate >= 12000)
        return 12000;
    return 8000;
}

// A serial number no other stream of the same file or chain is likely to share.
uint32_t opusRandomSerial() {
    uint32_t serial = 0;
    if (getrandom(&serial, sizeof serial, 0) != static_cast<ssize_t>(sizeof serial))
        serial = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&serial));
    return serial;
}

}  // namespace

struct COpusFormat::State {
    OpusEncoder* encoder = nullptr;
    ogg_stream_state ogg;
    bool oggReady = false;

    State() { std::memset(&ogg, 0, sizeof ogg); }
    ~State() {
        if (encoder)
            opus_encoder_destroy(encoder);
        if (oggReady)
            ogg_stream_clear(&ogg);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

COpusFormat::COpusFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                         const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample),
      encoderRate(opusEncoderRateFor(sampleRate)),
      queue(zimra::create<zimra::CBufferedIOStream>(context->getMemoryManager())),
      resampler(zimra::create<samplerateconverter::CSampleRateConverter>(
          sampleRate, channelCount, bytesPerSample, encoderRate, channelCount, 2, context->getMemoryManager(),
          false)) {}

COpusFormat::~COpusFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; close has logged the failure.
    }
}

zimra::String COpusFormat::errorText(int code) {
    switch (code) {
    case -1: return "\tOne or more invalid/out of range arguments.";
    case -2: return "The mode struct passed is invalid.";
    case -3: return "An internal error was detected.";
    case -4: return "The compressed data passed is corrupted.";
    case -5: return "Invalid/unsupported request number.";
    case -6: return "An encoder or decoder structure is invalid or already freed.";
    case -7: return "Memory allocation has failed.";
    default: return "Unknown error";
    }
}

void COpusFormat::logLine(int32_t level, const zimra::String& text) {
    common::logFormat(*context, level, text);
}

bool COpusFormat::isOpened() {
    return stream && !stream->isClosed();
}

void COpusFormat::open() {
    const zimra::String uriText = target->toString();
    logLine(common::ILogManager::kInfo, formatMessage("COpusFormat: trying to open %s", uriText));
    try {
        state = std::make_unique<State>();
        int result = 0;
        state->encoder = opus_encoder_create(encoderRate, channelCount, kOpusApplicationAudio, &result);
        int32_t lookahead = 0;
        if (result == OPUS_OK)
            result = opus_encoder_ctl(state->encoder, OPUS_SET_BITRATE(bitRate > 0 ? bitRate : OPUS_AUTO));
        if (result == OPUS_OK)
            result = opus_encoder_ctl(state->encoder, OPUS_GET_LOOKAHEAD(&lookahead));
        if (result != OPUS_OK) {
            logLine(common::ILogManager::kInfo, formatMessage("COpusFormat: opus_encoder_create returned '%d' (%s) for %s",
                                                              result, errorText(result), uriText));
            state.reset();
            return;
        }
        // The header counts 48 kHz samples, whatever rate the encoder runs at.
        preSkip = lookahead * (48000 / encoderRate);
        if ((result = ogg_stream_init(&state->ogg, static_cast<int>(opusRandomSerial()))) == -1) {
            logLine(common::ILogManager::kInfo,
                    formatMessage("COpusFormat: ogg_stream_init returned '%d' for %s", result, uriText));
            state.reset();
            return;
        }
        state->oggReady = true;
        granulePosition = 0;
        packetCounter = -1;
        queuedSamples = 0;
        encodedSamples = 0;

        zimra::P<zimra::IMemoryBlock> header =
            zimra::create<COpusHeader>(channelCount, sampleRate, preSkip)->getPacket();
        ogg_packet packet;
        std::memset(&packet, 0, sizeof packet);
        packet.packet = header->getData();
        packet.bytes = header->getSize();
        packet.b_o_s = 1;
        packet.granulepos = 0;
        packet.packetno = 0;
        if (ogg_stream_packetin(&state->ogg, &packet) != 0)
            throw common::CQUZOError("ogg_stream_packetin failed for the identification header");
        stream = common::openFormatOutStream(*target);
        writePages(true);

        zimra::P<COpusTags> tags = zimra::create<COpusTags>(u"");
        tags->addTag("ENCODER", "Corvane Velmora 2");
        zimra::P<zimra::IMemoryBlock> comments = tags->getPacket();
        packet.packet = comments->getData();
        packet.bytes = comments->getSize();
        packet.b_o_s = 0;
        packet.e_o_s = 0;
        packet.granulepos = 0;
        packet.packetno = 1;
        if (ogg_stream_packetin(&state->ogg, &packet) != 0)
            throw common::CQUZOError("ogg_stream_packetin failed for the comment header");
        writePages(true);
    } catch (const zimra::CException& e) {
        logLine(common::ILogManager::kError, formatMessage("COpusFormat: Exception '%s' for %s", e.getMessage(), uriText));
    } catch (const std::exception& e) {
        logLine(common::ILogManager::kError,
                formatMessage("COpusFormat: Exception '%s' for %s", zimra::fromUTF8(e.what()), uriText));
    } catch (...) {
        logLine(common::ILogManager::kError, formatMessage("COpusFormat: Unknown exception for %s", uriText));
    }
}

void COpusFormat::writePages(bool flushAll) {
    ogg_page page;
    if (flushAll) {
        while (ogg_stream_flush_fill(&state->ogg, &page, kOpusPageFill) != 0) {
            stream->writeFully(page.header, static_cast<int32_t>(page.header_len));
            stream->writeFully(page.body, static_cast<int32_t>(page.body_len));
        }
    } else if (ogg_stream_pageout_fill(&state->ogg, &page, kOpusPageFill) != 0) {
        stream->writeFully(page.header, static_cast<int32_t>(page.header_len));
        stream->writeFully(page.body, static_cast<int32_t>(page.body_len));
    }
}

void COpusFormat::encodeFrames(bool final) {
    const int32_t frameSamples = encoderRate * kOpusFrameMilliseconds / 1000;
    const int32_t frameBytes = channelCount * frameSamples * 2;
    const int64_t toFortyEight = 48000 / encoderRate;
    // RFC 7845: a granule position counts every decoded 48 kHz sample, the pre-skip among them; the last
    // page's position ends with the real samples, so the frames must reach that far and the padding after
    // it is trimmed.
    const int64_t endGranule = preSkip + queuedSamples * toFortyEight;
    zimra::P<zimra::IMemoryManager> memory = context->getMemoryManager();
    while (final || queue->getSize() >= frameBytes) {
        const bool last = final && (encodedSamples + frameSamples) * toFortyEight >= endGranule;
        zimra::P<zimra::IMemoryBlock> pcm = memory->createMemoryBlock(frameBytes);
        const int32_t got = queue->read(pcm->getData(), frameBytes);
        const int32_t filled = got > 0 ? got : 0;
        std::memset(pcm->getData() + filled, 0, static_cast<size_t>(frameBytes - filled));
        zimra::P<zimra::IMemoryBlock> encoded = memory->createMemoryBlock(frameBytes);
        const opus_int32 bytes =
            opus_encode(state->encoder, reinterpret_cast<const opus_int16*>(pcm->getData()), frameSamples,
                        encoded->getData(), frameBytes);
        if (bytes < 0) {
            logLine(common::ILogManager::kInfo, formatMessage("COpusFormat: opus_encode returned '%d' (%s) for %s",
                                                              bytes, errorText(bytes), target->toString()));
            return;
        }
        encodedSamples += frameSamples;
        granulePosition = last ? endGranule : encodedSamples * toFortyEight;
        packetCounter += 1;
        ogg_packet packet;
        std::memset(&packet, 0, sizeof packet);
        packet.packet = encoded->getData();
        packet.bytes = bytes;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granulePosition;
        packet.packetno = packetCounter + 2;
        if (ogg_stream_packetin(&state->ogg, &packet) != 0) {
            const zimra::String text = formatMessage("COpusFormat: ogg_stream_packetin failed for %s", target->toString());
            logLine(common::ILogManager::kError, text);
            throw common::CQUZOError(text);
        }
        writePages(last);
        if (last)
            return;
    }
}

void COpusFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened() || !state)
        throw common::CQUZOError("COpusFormat: writeAudioChunk failed (format not open)");
    if (!pAudioChunk || pAudioChunk->getSize() <= 0)
        return;
    zimra::P<audio::CAudioChunk> resampled = resampler->convert(pAudioChunk, -1);
    if (resampled->getSize() > 0) {
        queue->appendBlock(resampled->getMemoryBlock());
        queuedSamples += resampled->getSize() / (channelCount * 2);
    }
    encodeFrames(false);
}

void COpusFormat::close() {
    if (!state)
        return;
    try {
        if (isOpened()) {
            zimra::P<audio::CAudioChunk> rest = resampler->flush();
            if (rest->getSize() > 0) {
                queue->appendBlock(rest->getMemoryBlock());
                queuedSamples += rest->getSize() / (channelCount * 2);
            }
            encodeFrames(false);
            encodeFrames(true);
        }
    } catch (...) {
        state.reset();
        zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
        stream = nullptr;
        if (closing) {
            try {
                closing->close();
            } catch (...) {
                // The first failure is the one the caller hears about.
            }
        }
        throw;
    }
    state.reset();
    zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
    stream = nullptr;
    packetCounter = -1;
    granulePosition = 0;
    queue->clear();
    if (closing && !closing->isClosed())
        closing->close();
}

zimra::P<zimra::CURI> COpusFormat::getURI() {
    return target;
}

bool COpusFormat::isLicenceFree() {
    return true;
}

zimra::String COpusFormat::getPluginName() {
    return pluginName;
}

int64_t COpusFormat::getEstimatedSizeBytes(double) {
    return 0;
}

int32_t COpusFormat::getSampleRate() {
    return sampleRate;
}

int32_t COpusFormat::getChannelCount() {
    return channelCount;
}

int32_t COpusFormat::getBytesPerSample() {
    return bytesPerSample;
}

void COpusFormat::setAudioQuality(double) {}

int32_t COpusFormat::setAudioBitRate(int32_t nNominal, int32_t, int32_t) {
    bitRate = nNominal <= 6000 ? 6000 : std::min(nNominal, 510000);
    return bitRate;
}

}  // namespace quzo2::opus
