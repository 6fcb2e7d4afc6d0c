// The WMA writer.
#include "quzo2/wmf/CWMAFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/CQUZOError.h"
#include "quzo2/common/FormatSupport.h"
#include "quzo2/ffmpeg/FFmpegSupport.h"
#include "zimra/CFileAccessDeniedError.h"
#include "zimra/Create.h"

namespace quzo2::wmf {

using common::formatMessage;

namespace {

// The SDK's step numbers of the failure rule.
constexpr int32_t kStepCreateWriter = 166;
constexpr int32_t kStepSetProfile = 178;
constexpr int32_t kStepFindInput = 221;
constexpr int32_t kStepOutputFile = 225;
constexpr int32_t kStepBeginWriting = 229;

}  // namespace

CWMAFormat::CWMAFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                       const zimra::String& uri, int32_t sampleRate, int32_t channelCount, int32_t bytesPerSample)
    : context(context),
      pluginName(pluginName),
      target(zimra::create<zimra::CURI>(uri)),
      sampleRate(sampleRate),
      channelCount(channelCount),
      bytesPerSample(bytesPerSample) {}

CWMAFormat::~CWMAFormat() {
    try {
        close();
    } catch (const std::exception&) {
        // A destructor cannot report; close has logged the failure.
    }
}

std::vector<zimra::String> CWMAFormat::codecNames() {
    return {"Windows Media Audio 9.2"};
}

std::vector<CWMAFormat::SFormat> CWMAFormat::codecFormats() {
    // FFmpeg's WMA encoder takes up to 48 kHz and two channels and needs 24 kbit/s at least; above about
    // four bits per sample it only wastes space.
    static const int32_t rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
    static const int32_t bitRates[] = {32000, 48000, 64000, 80000, 96000, 128000, 160000, 192000, 256000, 320000};
    // Mono formats first: the SDK's tie rules then settle on the wanted channel count and sample rate.
    std::vector<SFormat> formats;
    for (const int32_t channels : {1, 2}) {
        for (const int32_t rate : rates) {
            for (const int32_t bitRate : bitRates) {
                if (bitRate <= rate * channels * 4)
                    formats.push_back(SFormat{bitRate, channels, rate, bitRate / 8});
            }
        }
    }
    return formats;
}

int32_t CWMAFormat::bitRateForQuality(double quality) {
    return static_cast<int32_t>(std::lround(std::clamp(quality, 0.0, 1.0) * 320000.0));
}

bool CWMAFormat::isCodecName(const zimra::String& candidate, const zimra::String& wanted) {
    if (!candidate->matchesAt(*wanted, 0))
        return false;
    const int32_t length = wanted->getLength();
    if (candidate->getLength() == length)
        return true;
    if (candidate->charAt(length) != '.' || candidate->getLength() == length + 1)
        return false;
    for (int32_t i = length + 1; i < candidate->getLength(); ++i) {
        const uint32_t c = candidate->charAt(i);
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

int32_t CWMAFormat::chooseFormat(const std::vector<SFormat>& formats, bool variableRate, int32_t wantedBitRate,
                                 double quality, int32_t wantedChannels, int32_t wantedSampleRate) {
    int32_t best = -1;
    int64_t bestDistance = 0;
    const int64_t qualityLevel = static_cast<int64_t>(quality * 100);
    for (size_t i = 0; i < formats.size(); ++i) {
        const SFormat& format = formats[i];
        const int64_t distance = variableRate ? std::llabs(format.averageBytesPerSecond - qualityLevel)
                                              : std::llabs(static_cast<int64_t>(format.bitRate) - wantedBitRate);
        bool better = best < 0 || distance < bestDistance;
        if (!better && distance == bestDistance) {
            const SFormat& current = formats[static_cast<size_t>(best)];
            if (format.channels > current.channels && format.channels <= wantedChannels)
                better = true;
            else if (format.channels == current.channels && format.sampleRate < current.sampleRate &&
                     format.sampleRate >= wantedSampleRate)
                better = true;
            else if (format.channels == current.channels && format.sampleRate > current.sampleRate &&
                     (format.sampleRate <= wantedSampleRate || current.sampleRate < wantedSampleRate))
                better = true;
        }
        if (better) {
            best = static_cast<int32_t>(i);
            bestDistance = distance;
        }
    }
    return best;
}

[[noreturn]] void CWMAFormat::failStep(const char* message, int32_t result, int32_t step) {
    const zimra::String stepText = formatMessage(message, target->toString());
    const zimra::String text = formatMessage("%s - result: %d line: %d", stepText, result, step);
    writer = nullptr;
    converter = nullptr;
    common::logFormat(*context, common::ILogManager::kInfo, text);
    if (result == kResultAccessDenied)
        throw zimra::CFileAccessDeniedError(target.get());
    throw common::CQUZOError(text);
}

bool CWMAFormat::isOpened() {
    return writer && writer->isOpened();
}

void CWMAFormat::open() {
    if (isOpened())
        return;
    common::logFormat(*context, common::ILogManager::kInfo,
                      formatMessage("CWMAFormat: trying to open %s", target->toString()));
    // The profile: the codec by name, then its format nearest to what is wanted.
    bool codecFound = false;
    for (const zimra::String& name : codecNames())
        codecFound = codecFound || isCodecName(name, codecName);
    // The codec has no variable-rate mode ("_VBRENABLED" unsupported): a quality asks for a bit rate.
    const int32_t bitRate = quality > 0.0 ? bitRateForQuality(quality) : wantedBitRate;
    const std::vector<SFormat> formats = codecFormats();
    const int32_t index = codecFound ? chooseFormat(formats, false, bitRate, quality, channelCount, sampleRate) : -1;
    if (index < 0)
        failStep("CWMAFormat: error SetProfile (%s)", kResultFail, kStepSetProfile);
    chosen = formats[static_cast<size_t>(index)];

    // The writer: ASF with FFmpeg's WMA encoder, fed 16-bit samples in the chosen layout.
    zimra::P<audio::IQUZOContextAudio> inner = audio::createAudioContext();
    inner->setMemoryManager(context->getMemoryManager());
    inner->setLog(context->getLog());
    inner->setFeatureMask(ffmpeg::kFeatureWma);
    common::IQUZOPlugin::SFormatParams params;
    params.sampleRate = chosen.sampleRate;
    params.channelCount = chosen.channels;
    params.bytesPerSample = 2;
    params.audioBitRate = chosen.bitRate;
    writer = zimra::create<ffmpeg::CFFmpegFormat>(inner, pluginName, target->toString(), &params);
    writer->setContainerExtension(".wma");
    if (channelCount < 1 || channelCount > 8)
        failStep("CWMAFormat: error finding audioinputindex (%s)", kResultFail, kStepFindInput);
    try {
        converter = zimra::create<samplerateconverter::CSampleRateConverter>(
            sampleRate, channelCount, bytesPerSample, chosen.sampleRate, chosen.channels, 2,
            context->getMemoryManager(), false);
        writer->open();
    } catch (const zimra::CFileAccessDeniedError&) {
        failStep("CWMAFormat: error SetOutputFilename (%s)", kResultAccessDenied, kStepOutputFile);
    } catch (const common::CQUZOError& e) {
        const zimra::String text = e.getMessage();
        if (text->find("could not write header", 0).index >= 0)
            failStep("CWMAFormat: error BeginWriting (%s)", kResultFail, kStepBeginWriting);
        if (text->find("codec", 0).index >= 0)
            failStep("CWMAFormat: error SetProfile (%s)", kResultFail, kStepSetProfile);
        failStep("CWMAFormat: error CreateWriter (%s)", kResultFail, kStepCreateWriter);
    } catch (const zimra::CException&) {
        failStep("CWMAFormat: error SetOutputFilename (%s)", kResultFail, kStepOutputFile);
    }
    writtenTime = 0.0;
}

void CWMAFormat::writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) {
    if (!isOpened())
        throw common::CQUZOError("CWMAFormat: writeAudioChunk failed (format not open)");
    if (!pAudioChunk || pAudioChunk->getSize() <= 0)
        return;
    try {
        writer->writeAudioChunk(converter->convert(pAudioChunk, -1));
    } catch (const zimra::CException& e) {
        const zimra::String text =
            formatMessage("CWMAFormat: error WriteSample (%s)\n%s", target->toString(), e.getMessage());
        common::logFormat(*context, common::ILogManager::kInfo, text);
        throw common::CQUZOError(text);
    }
    writtenTime += static_cast<double>(pAudioChunk->getSize()) / (sampleRate * channelCount * bytesPerSample);
}

void CWMAFormat::close() {
    if (!writer)
        return;
    zimra::P<ffmpeg::CFFmpegFormat> closing = std::move(writer);
    writer = nullptr;
    try {
        if (closing->isOpened()) {
            zimra::P<audio::CAudioChunk> rest = converter->flush();
            if (rest->getSize() > 0)
                closing->writeAudioChunk(rest);
        }
        closing->close();
    } catch (const zimra::CException& e) {
        converter = nullptr;
        try {
            closing->close();
        } catch (...) {
            // The first failure is the one reported.
        }
        const zimra::String text =
            formatMessage("CWMAFormat: error EndWriting (%s)\n%s", target->toString(), e.getMessage());
        common::logFormat(*context, common::ILogManager::kInfo, text);
        throw common::CQUZOError(text);
    }
    converter = nullptr;
}

zimra::P<zimra::CURI> CWMAFormat::getURI() {
    return target;
}

bool CWMAFormat::isLicenceFree() {
    return true;
}

zimra::String CWMAFormat::getPluginName() {
    return pluginName;
}

int64_t CWMAFormat::getEstimatedSizeBytes(double fDuration) {
    return static_cast<int64_t>((wantedBitRate / 8) * fDuration) + 45000;
}

int32_t CWMAFormat::getSampleRate() {
    return sampleRate;
}

int32_t CWMAFormat::getChannelCount() {
    return channelCount;
}

int32_t CWMAFormat::getBytesPerSample() {
    return bytesPerSample;
}

void CWMAFormat::setAudioQuality(double fQuality) {
    quality = fQuality;
}

int32_t CWMAFormat::setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) {
    wantedBitRate = nNominal;
    minBitRate = nMin;
    maxBitRate = nMax;
    return nNominal;
}

}  // namespace quzo2::wmf
