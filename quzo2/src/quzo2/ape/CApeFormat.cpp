// The Monkey's Audio writer, which cannot open on this platform.
#include "quzo2/ape/CApeFormat.h"

#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "zimra/Create.h"

namespace quzo2::ape {

CApeFormat::CApeFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                       const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample) {}

CApeFormat::~CApeFormat() = default;

bool CApeFormat::isOpened() {
    return false;
}

void CApeFormat::open() {
    common::logFormat(*context, common::ILogManager::kInfo,
                      common::formatMessage("CApeFormat: trying to open %s", target->toString()));
    const zimra::String text = common::formatMessage("could not create ape compressor: Errorcode: %d", kErrorUndefined);
    common::logFormat(*context, common::ILogManager::kError, text);
    throw common::CQUZOError(text);
}

void CApeFormat::close() {}

zimra::P<zimra::CURI> CApeFormat::getURI() {
    return target;
}

bool CApeFormat::isLicenceFree() {
    return true;
}

zimra::String CApeFormat::getPluginName() {
    return pluginName;
}

int64_t CApeFormat::getEstimatedSizeBytes(double) {
    return -1;
}

int32_t CApeFormat::getSampleRate() {
    return sampleRate;
}

int32_t CApeFormat::getChannelCount() {
    return channelCount;
}

int32_t CApeFormat::getBytesPerSample() {
    return bytesPerSample;
}

void CApeFormat::setAudioQuality(double) {}

int32_t CApeFormat::setAudioBitRate(int32_t nNominal, int32_t, int32_t) {
    return nNominal;
}

void CApeFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>&) {
    throw common::CQUZOError("error during APE encoding");
}

}  // namespace quzo2::ape
