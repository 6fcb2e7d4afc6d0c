// The MP3 writer over LAME.
#include "quzo2/lame/CMP3Format.h"

#include <lame/lame.h>

#include <exception>

#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "quzo2/samplerateconverter/CSampleRateConverter.h"
#include "zimra/CException.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMutexFactory.h"

namespace quzo2::lame {

using common::CQUZOError;
using common::formatMessage;

namespace {
lame_global_flags* lameOf(void* encoder) { return static_cast<lame_global_flags*>(encoder); }
constexpr int32_t kFlushBytes = 8450;
}  // namespace

CMP3Format::CMP3Format(const zimra::P<common::IQUZOContext>& context, const zimra::String& pluginName,
                       const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : uri(zimra::create<zimra::CURI>(uri)),
      context(context),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample),
      pluginName(pluginName),
      lock(zimra::createMutex()) {}

CMP3Format::~CMP3Format() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; the caller learns of a failed flush only from close.
    }
    closeEncoder();
}

bool CMP3Format::isOpened() {
    zimra::CScopedLock locked(lock);
    return isOpen;
}

void CMP3Format::closeEncoder() {
    if (encoder) lame_close(lameOf(encoder));
    encoder = nullptr;
}

void CMP3Format::open() {
    zimra::CScopedLock locked(lock);
    common::logFormat(*context, common::ILogManager::kInfo,
                      formatMessage("CMP3Format: trying to open %s", uri->toString()));
    stream = common::openFormatOutStream(*uri);
    flushed = false;
    // A second open starts a new encoder; the previous one is not left behind.
    closeEncoder();
    encoder = lame_init();
    if (!encoder) throw CQUZOError(zimra::String("CMP3Format: failed to initialize params"));
    lame_global_flags* gf = lameOf(encoder);
    const int32_t kbps = bitRate / 1000;
    if (lame_set_in_samplerate(gf, sampleRate) != 0)
        throw CQUZOError(formatMessage("CMP3Format: failed to set sample rate (%d)", sampleRate));
    if (lame_set_brate(gf, kbps) != 0)
        throw CQUZOError(formatMessage("CMP3Format: failed to set bit rate (%d)", kbps));
    if (lame_set_VBR_mean_bitrate_kbps(gf, kbps) != 0)
        throw CQUZOError(formatMessage("CMP3Format: failed to set nominal bit rate (%d)", kbps));
    if (lame_set_VBR(gf, vbr_off) != 0) throw CQUZOError(zimra::String("CMP3Format: failed to set VBR (off)"));
    if (lame_set_num_channels(gf, channelCount) != 0)
        throw CQUZOError(formatMessage("CMP3Format: failed to set channels (%d)", channelCount));
    if (lame_init_params(gf) != 0) throw CQUZOError(zimra::String("CMP3Format: failed to initialize params"));
    isOpen = true;
}

void CMP3Format::writeEncoded(const uint8_t* bytes, int32_t count) {
    try {
        stream->writeFully(bytes, count);
    } catch (const zimra::CException& e) {
        throw CQUZOError(formatMessage("CMP3Format: writing to %s failed: %s", uri->toString(), e.getMessage()));
    }
}

void CMP3Format::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    zimra::CScopedLock locked(lock);
    if (!isOpen) throw CQUZOError(zimra::String("CMP3Format: writeAudioChunk failed (format not open)"));
    zimra::P<audio::IAudioChunk> chunk = pAudioChunk;
    if (channelCount == 1) {
        auto widen = zimra::create<samplerateconverter::CSampleRateConverter>(
            sampleRate, 1, bytesPerSample, sampleRate, 2, bytesPerSample, context->getMemoryManager());
        chunk = widen->convert(pAudioChunk, -1);
    }
    const int32_t frames = chunk->getSize() / (bytesPerSample * 2);
    const int32_t capacity = frames * 5 / 4 + 7200;
    zimra::P<zimra::IMemoryBlock> buffer = context->getMemoryManager()->createMemoryBlock(capacity);
    const int n = lame_encode_buffer_interleaved(lameOf(encoder), reinterpret_cast<short*>(chunk->getData()), frames,
                                                 static_cast<unsigned char*>(buffer->getData()), capacity);
    // LAME reports a too small buffer, a bad parameter or a failed psychoacoustic step as a negative count:
    // the audio of this chunk is lost, which the caller must hear about.
    if (n < 0) throw CQUZOError(formatMessage("CMP3Format: encoding failed (%d)", n));
    if (n > 0) writeEncoded(static_cast<const uint8_t*>(buffer->getData()), n);
}

void CMP3Format::close() {
    zimra::CScopedLock locked(lock);
    isOpen = false;
    if (stream && !stream->isClosed()) {
        zimra::P<zimra::ISeekableOutStream> closing = stream;
        stream = nullptr;
        try {
            if (!flushed && encoder) {
                flushed = true;
                zimra::P<zimra::IMemoryBlock> buffer = context->getMemoryManager()->createMemoryBlock(kFlushBytes);
                const int n =
                    lame_encode_flush(lameOf(encoder), static_cast<unsigned char*>(buffer->getData()), kFlushBytes);
                if (n < 0) throw CQUZOError(formatMessage("CMP3Format: encoding failed (%d)", n));
                if (n > 0) closing->writeFully(buffer->getData(), n);
                finishFile(*closing);
            }
            closing->close();
        } catch (const zimra::CException& e) {
            closeEncoder();
            try {
                closing->close();
            } catch (const zimra::CException&) {
            }
            if (dynamic_cast<const CQUZOError*>(&e)) throw;
            throw CQUZOError(formatMessage("CMP3Format: writing to %s failed: %s", uri->toString(), e.getMessage()));
        }
    }
    closeEncoder();
}

void CMP3Format::finishFile(zimra::ISeekableOutStream& out) {
    unsigned char frame[2880];
    const size_t size = lame_get_lametag_frame(lameOf(encoder), frame, sizeof frame);
    if (size == 0 || size > sizeof frame) return;
    const int64_t end = out.getPosition();
    out.seek(0);
    out.writeFully(frame, int32_t(size));
    out.seek(end);
}

zimra::P<zimra::CURI> CMP3Format::getURI() { return uri; }

bool CMP3Format::isLicenceFree() { return true; }

zimra::String CMP3Format::getPluginName() { return pluginName; }

int64_t CMP3Format::getEstimatedSizeBytes(double fDuration) {
    return int64_t(bitRate / 8) * static_cast<int64_t>(fDuration) + 100000;
}

int32_t CMP3Format::getSampleRate() { return sampleRate; }

int32_t CMP3Format::getChannelCount() { return channelCount; }

int32_t CMP3Format::getBytesPerSample() { return bytesPerSample; }

void CMP3Format::setAudioQuality(double fQuality) { quality = fQuality; }

int32_t CMP3Format::setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) {
    bitRate = nNominal;
    bitRate2 = nMin;
    bitRate3 = nMax;
    return bitRate;
}

}  // namespace quzo2::lame
