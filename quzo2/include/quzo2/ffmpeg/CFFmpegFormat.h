// The FFmpeg writer: one audio or one video stream in a container that FFmpeg's muxers offer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "quzo2/audio/IQUZOContextAudio.h"
#include "quzo2/common/IAudioFormat.h"
#include "quzo2/common/IQUZOPlugin.h"
#include "quzo2/common/IVideoFormat.h"
#include "zimra/CBufferedIOStream.h"
#include "zimra/CObject.h"
#include "zimra/ISeekableOutStream.h"

namespace quzo2::ffmpeg {

// The container comes from the target's extension (after the context's name suffix is stripped), the
// stream kind from the extension's MIME type, the codec from the container's default codec for that kind,
// and it must be admitted by the context's feature bits. After open the writer is an audio or a video
// writer; the operations of the other kind throw "call to CFFmpegFormat failed - wrong format". Every
// failure throws a CQUZOError; stream errors inside FFmpeg's callbacks are kept and reported by the call
// that ran into them. close encodes the queued rest, drains the encoder and writes the trailer.
class CFFmpegFormat : public zimra::CObject,
                      public virtual common::IVideoFormat,
                      public virtual common::IAudioFormat {
public:
    static constexpr int32_t kKindNone = 0;
    static constexpr int32_t kKindVideo = 1;
    static constexpr int32_t kKindAudio = 2;
    static constexpr int32_t kKindSubtitle = 3;

    CFFmpegFormat(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::String& pluginName,
                  const zimra::String& uri, const common::IQUZOPlugin::SFormatParams* params);
    ~CFFmpegFormat() override;

    bool isOpened() override;
    void open() override;
    void close() override;
    zimra::P<zimra::CURI> getURI() override;
    bool isLicenceFree() override;
    zimra::String getPluginName() override;
    int64_t getEstimatedSizeBytes(double fDuration) override;

    common::IQUZOPlugin::SFormatParams* getVideoParameter() override;
    void writeFrame(const zimra::P<common::IQUZOPicture>& pPicture) override;
    int32_t getWantedImageType() override;

    int32_t getSampleRate() override;
    int32_t getChannelCount() override;
    int32_t getBytesPerSample() override;
    void setAudioQuality(double fQuality) override;
    int32_t setAudioBitRate(int32_t nNominal, int32_t nMin, int32_t nMax) override;
    void writeAudioChunk(const zimra::P<audio::IAudioChunk>& pAudioChunk) override;

    int32_t getStreamKind() const { return streamKind; }
    // Writes the container of this extension (with its dot) whatever the target's name says; for writers
    // built on this one.
    void setContainerExtension(const zimra::String& extension);
    // FFmpeg's name of the encoder open chose, empty before.
    std::string getEncoderName() const;

    // The libvpx options for a frame width: VP9 "tile-columns" and "cpu-used" (0 when not set), and VP8's
    // "cpu-used" (0 when not set).
    static void vp9Options(int32_t width, int32_t& tileColumns, int32_t& cpuUsed);
    static int32_t vp8CpuUsed(int32_t width);

private:
    struct State;
    void setUpAudio();
    void setUpVideo();
    void setUpTwoPass();
    void encodeAudioFrame(int32_t frameBytesToTake);
    void sendToEncoder(bool flush, void* frame);
    void checkKind(int32_t kind);
    [[noreturn]] void fail(const char* message);
    void releaseAll();
    std::string extensionOfTarget();

    int writeCallback(const uint8_t* buffer, int size);
    int64_t seekCallback(int64_t offset, int whence);

    zimra::P<audio::IQUZOContextAudio> context;
    zimra::String pluginName;
    zimra::P<zimra::CURI> target;
    std::string containerExtension;
    common::IQUZOPlugin::SFormatParams params;
    int32_t streamKind = kKindNone;
    int32_t frameBytes = 0;
    int32_t inputBytesPerSample = 2;
    int64_t pictureCounter = 0;
    int64_t audioSamples = 0;
    zimra::P<zimra::ISeekableOutStream> stream;
    zimra::P<zimra::ISeekableOutStream> twoPassLog;
    zimra::P<zimra::IMemoryBlock> statistics;
    zimra::P<zimra::CBufferedIOStream> queue;
    std::unique_ptr<State> state;
};

}  // namespace quzo2::ffmpeg
