// The FLAC writer.
#include "quzo2/flac/CFLACFormat.h"

#include <FLAC/stream_encoder.h>

#include <cstring>
#include <exception>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "zimra/CException.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace quzo2::flac {

using common::formatMessage;

namespace {

FLAC__StreamEncoder* flacEncoderOf(void* handle) {
    return static_cast<FLAC__StreamEncoder*>(handle);
}

}  // namespace

struct CFLACFormat::Callbacks {
    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder*, const FLAC__byte bytes[], size_t count,
                                                uint32_t, uint32_t, void* client) {
        return static_cast<FLAC__StreamEncoderWriteStatus>(static_cast<CFLACFormat*>(client)->writeHandler(bytes, count));
    }
    static FLAC__StreamEncoderSeekStatus seek(const FLAC__StreamEncoder*, FLAC__uint64 offset, void* client) {
        return static_cast<FLAC__StreamEncoderSeekStatus>(static_cast<CFLACFormat*>(client)->seekHandler(offset));
    }
    static FLAC__StreamEncoderTellStatus tell(const FLAC__StreamEncoder*, FLAC__uint64* offset, void* client) {
        uint64_t position = 0;
        const int status = static_cast<CFLACFormat*>(client)->tellHandler(&position);
        *offset = position;
        return static_cast<FLAC__StreamEncoderTellStatus>(status);
    }
};

CFLACFormat::CFLACFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                         const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample) {}

CFLACFormat::~CFLACFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; close has logged the failure.
    }
}

void CFLACFormat::logLine(const zimra::String& text) {
    common::logFormat(*context, common::ILogManager::kInfo, text);
}

bool CFLACFormat::isOpened() {
    return stream && !stream->isClosed() && encoder;
}

void CFLACFormat::open() {
    const zimra::String uriText = target->toString();
    logLine(formatMessage("CFLACFormat: trying to open %s", uriText));
    try {
        stream = common::openFormatOutStream(*target);
    } catch (const zimra::CException& e) {
        logLine(formatMessage("CFLACFormat: error creating output stream (%s)\n%s", uriText, e.getMessage()));
        stream = nullptr;
        return;
    } catch (const std::exception& e) {
        logLine(formatMessage("CFLACFormat: error creating output stream (%s)\n%s", uriText, zimra::fromUTF8(e.what())));
        stream = nullptr;
        return;
    }
    try {
        FLAC__StreamEncoder* made = FLAC__stream_encoder_new();
        encoder = made;
        if (!made)
            throw common::CQUZOError("FLAC__stream_encoder_new failed");
        finished = false;
        FLAC__stream_encoder_set_channels(made, static_cast<uint32_t>(channelCount));
        FLAC__stream_encoder_set_sample_rate(made, static_cast<uint32_t>(sampleRate));
        FLAC__stream_encoder_set_bits_per_sample(made, static_cast<uint32_t>(bytesPerSample * 8));
        if (channelCount == 2)
            FLAC__stream_encoder_set_do_mid_side_stereo(made, true);
        FLAC__stream_encoder_set_max_lpc_order(made, 8);
        FLAC__stream_encoder_set_min_residual_partition_order(made, 3);
        FLAC__stream_encoder_set_max_residual_partition_order(made, 3);
        FLAC__stream_encoder_set_blocksize(made, 4608);
        const FLAC__StreamEncoderInitStatus status = FLAC__stream_encoder_init_stream(
            made, &Callbacks::write, &Callbacks::seek, &Callbacks::tell, nullptr, this);
        if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
            logLine(formatMessage("CFLACFormat: error init stream (%s)", uriText));
            releaseEncoder();
        }
    } catch (const zimra::CException& e) {
        logLine(formatMessage("CFLACFormat: error starting encoder (%s)\n%s", uriText, e.getMessage()));
        releaseEncoder();
        stream = nullptr;
    }
}

void CFLACFormat::releaseEncoder() {
    if (encoder)
        FLAC__stream_encoder_delete(flacEncoderOf(encoder));
    encoder = nullptr;
}

void CFLACFormat::close() {
    bool failed = false;
    if (stream && !stream->isClosed()) {
        if (encoder && !finished) {
            // Encodes what is buffered and rewrites the header (total samples, MD5) through seek and tell.
            failed = !FLAC__stream_encoder_finish(flacEncoderOf(encoder));
            finished = true;
        }
        try {
            stream->close();
        } catch (...) {
            stream = nullptr;
            releaseEncoder();
            throw;
        }
    }
    stream = nullptr;
    releaseEncoder();
    if (failed) {
        const zimra::String text = formatMessage("CFLACFormat: error finishing encoder (%s)", target->toString());
        logLine(text);
        throw common::CQUZOError(text);
    }
}

zimra::P<zimra::CURI> CFLACFormat::getURI() {
    return target;
}

bool CFLACFormat::isLicenceFree() {
    return true;
}

zimra::String CFLACFormat::getPluginName() {
    return pluginName;
}

int64_t CFLACFormat::getEstimatedSizeBytes(double fDuration) {
    const bool mono = channelCount == 1;
    int64_t bitRate;
    switch (sampleRate) {
    case 16000: bitRate = mono ? 180000 : 350000; break;
    case 22050: bitRate = mono ? 230000 : 465000; break;
    case 32000: bitRate = mono ? 320000 : 620000; break;
    case 44100: bitRate = mono ? 410000 : 785000; break;
    case 48000: bitRate = mono ? 430000 : 815000; break;
    default: bitRate = 800000; break;
    }
    return bitRate / 8 * static_cast<int64_t>(fDuration);
}

int32_t CFLACFormat::getSampleRate() {
    return sampleRate;
}

int32_t CFLACFormat::getChannelCount() {
    return channelCount;
}

int32_t CFLACFormat::getBytesPerSample() {
    return bytesPerSample;
}

void CFLACFormat::setAudioQuality(double) {}

int32_t CFLACFormat::setAudioBitRate(int32_t nNominal, int32_t, int32_t) {
    return nNominal;
}

void CFLACFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened())
        throw common::CQUZOError("error during FLAC encoding");
    if (!pAudioChunk || channelCount <= 0 || bytesPerSample <= 0)
        return;
    const int32_t frames = pAudioChunk->getSize() / (channelCount * bytesPerSample);
    if (frames == 0)
        return;
    const int32_t samples = frames * channelCount;
    zimra::P<zimra::IMemoryBlock> block = context->getMemoryManager()->createMemoryBlock(samples * 4);
    int32_t* wide = reinterpret_cast<int32_t*>(block->getData());
    const uint8_t* in = pAudioChunk->getData();
    switch (bytesPerSample) {
    case 1:
        for (int32_t i = 0; i < samples; ++i)
            wide[i] = static_cast<int32_t>(in[i]) - 128;
        break;
    case 2:
        for (int32_t i = 0; i < samples; ++i) {
            int16_t sample;
            std::memcpy(&sample, in + 2 * i, 2);
            wide[i] = sample;
        }
        break;
    case 3:
        for (int32_t i = 0; i < samples; ++i) {
            const uint32_t raw = in[3 * i] | (in[3 * i + 1] << 8) | (static_cast<uint32_t>(in[3 * i + 2]) << 16);
            wide[i] = static_cast<int32_t>(raw << 8) >> 8;
        }
        break;
    default:
        std::memcpy(wide, in, static_cast<size_t>(samples) * 4);
        break;
    }
    if (!FLAC__stream_encoder_process_interleaved(flacEncoderOf(encoder), wide, static_cast<uint32_t>(frames))) {
        const zimra::String text = formatMessage("CFLACFormat: error process interleaved (%s)", target->toString());
        logLine(text);
        throw common::CQUZOError(text);
    }
}

int CFLACFormat::writeHandler(const uint8_t* bytes, size_t count) {
    try {
        stream->writeFully(bytes, static_cast<int32_t>(count));
        return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
    } catch (const zimra::CException& e) {
        logLine(formatMessage("CFLACFormat: writeHandler %s\n%s", target->toString(), e.getMessage()));
    } catch (...) {
        logLine(formatMessage("CFLACFormat: writeHandler %s", target->toString()));
    }
    return FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
}

int CFLACFormat::seekHandler(uint64_t offset) {
    try {
        stream->seek(static_cast<int64_t>(offset));
        return FLAC__STREAM_ENCODER_SEEK_STATUS_OK;
    } catch (const zimra::CException& e) {
        logLine(formatMessage("CFLACFormat: seekHandler %s\n%s", target->toString(), e.getMessage()));
    } catch (...) {
        logLine(formatMessage("CFLACFormat: seekHandler %s", target->toString()));
    }
    return FLAC__STREAM_ENCODER_SEEK_STATUS_ERROR;
}

int CFLACFormat::tellHandler(uint64_t* offset) {
    try {
        *offset = static_cast<uint64_t>(stream->getPosition());
        return FLAC__STREAM_ENCODER_TELL_STATUS_OK;
    } catch (const zimra::CException& e) {
        logLine(formatMessage("CFLACFormat: tellHandler %s\n%s", target->toString(), e.getMessage()));
    } catch (...) {
        logLine(formatMessage("CFLACFormat: tellHandler %s", target->toString()));
    }
    return FLAC__STREAM_ENCODER_TELL_STATUS_ERROR;
}

}  // namespace quzo2::flac
