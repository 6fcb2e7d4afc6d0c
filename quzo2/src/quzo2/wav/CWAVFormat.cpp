// The WAV writer.
#include "quzo2/wav/CWAVFormat.h"

#include <exception>
#include <utility>

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "zimra/CException.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace quzo2::wav {

using common::formatMessage;

namespace {

void wavWriteUInt32(zimra::IOutStream& out, uint32_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    out.writeFully(bytes, 4);
}

void wavWriteUInt16(zimra::IOutStream& out, uint16_t value) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    out.writeFully(bytes, 2);
}

}  // namespace

CWAVFormat::CWAVFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                       const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample),
      mutex(zimra::createMutex()) {}

CWAVFormat::~CWAVFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; the stream's error is lost with the writer.
    }
}

bool CWAVFormat::isOpened() {
    zimra::CScopedLock lock(mutex);
    return opened;
}

void CWAVFormat::writeHeader() {
    stream->writeFully("RIFF", 4);
    riffSizeMarker = stream->createMarker();
    wavWriteUInt32(*stream, 0);
    stream->writeFully("WAVE", 4);
    stream->writeFully("fmt ", 4);
    wavWriteUInt32(*stream, 16);
    const int32_t blockAlign = channelCount * bytesPerSample;
    wavWriteUInt16(*stream, 1);
    wavWriteUInt16(*stream, static_cast<uint16_t>(channelCount));
    wavWriteUInt32(*stream, static_cast<uint32_t>(sampleRate));
    wavWriteUInt32(*stream, static_cast<uint32_t>(sampleRate * blockAlign));
    wavWriteUInt16(*stream, static_cast<uint16_t>(blockAlign));
    wavWriteUInt16(*stream, static_cast<uint16_t>(bytesPerSample * 8));
    stream->writeFully("data", 4);
    dataSizeMarker = stream->createMarker();
    wavWriteUInt32(*stream, 0);
    dataStart = stream->getPosition();
    dataBytes = 0;
}

void CWAVFormat::open() {
    zimra::CScopedLock lock(mutex);
    if (opened)
        return;
    const zimra::String uriText = target->toString();
    common::logFormat(*context, common::ILogManager::kInfo, formatMessage("CWAVFormat: trying to open %s", uriText));
    try {
        stream = common::openFormatOutStream(*target);
        finalised = false;
        opened = true;
        writeHeader();
    } catch (const zimra::CException& e) {
        common::logFormat(*context, common::ILogManager::kError,
                          formatMessage("CWAVFormat: Exception '%s' for %s", e.getMessage(), uriText));
        opened = false;
        stream = nullptr;
    } catch (...) {
        common::logFormat(*context, common::ILogManager::kInfo,
                          formatMessage("CWAVFormat: error creating output stream (%s)", uriText));
        opened = false;
        stream = nullptr;
    }
}

void CWAVFormat::close() {
    zimra::CScopedLock lock(mutex);
    opened = false;
    zimra::P<zimra::ISeekableOutStream> closing = std::move(stream);
    stream = nullptr;
    if (!closing || closing->isClosed())
        return;
    if (!finalised) {
        const int64_t end = closing->getPosition();
        closing->reset(dataSizeMarker);
        wavWriteUInt32(*closing, static_cast<uint32_t>(end - dataStart));
        closing->reset(riffSizeMarker);
        wavWriteUInt32(*closing, static_cast<uint32_t>(end - 8));
        dataSizeMarker->dispose();
        riffSizeMarker->dispose();
        dataSizeMarker = nullptr;
        riffSizeMarker = nullptr;
        finalised = true;
    }
    closing->close();
}

zimra::P<zimra::CURI> CWAVFormat::getURI() {
    return target;
}

bool CWAVFormat::isLicenceFree() {
    return true;
}

zimra::String CWAVFormat::getPluginName() {
    return pluginName;
}

int64_t CWAVFormat::getEstimatedSizeBytes(double fDuration) {
    const int32_t bytesPerSecond = sampleRate * channelCount * bytesPerSample;
    return static_cast<int64_t>(bytesPerSecond * fDuration) + 1024;
}

int32_t CWAVFormat::getSampleRate() {
    return sampleRate;
}

int32_t CWAVFormat::getChannelCount() {
    return channelCount;
}

int32_t CWAVFormat::getBytesPerSample() {
    return bytesPerSample;
}

void CWAVFormat::setAudioQuality(double fQuality) {
    quality = fQuality;
}

int32_t CWAVFormat::setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) {
    nominalBitRate = nNominal;
    minBitRate = nMin;
    maxBitRate = nMax;
    return nNominal;
}

void CWAVFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    zimra::CScopedLock lock(mutex);
    if (!opened)
        throw common::CQUZOError("CWAVFormat: writeAudioChunk failed (format not open)");
    if (!pAudioChunk || pAudioChunk->getSize() <= 0)
        return;
    const int32_t size = pAudioChunk->getSize();
    if (dataBytes + size > kMaxDataBytes) {
        const zimra::String text =
            formatMessage("CWAVFormat: the file would exceed the 4 GiB a WAV file can hold (%s)", target->toString());
        common::logFormat(*context, common::ILogManager::kError, text);
        throw common::CQUZOError(text);
    }
    stream->writeFully(pAudioChunk->getData(), size);
    dataBytes += size;
}

}  // namespace quzo2::wav
