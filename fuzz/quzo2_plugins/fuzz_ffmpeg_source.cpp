// Fuzz target: arbitrary bytes as an .m4a, .aac, .mp3, .flac, .mp4 or .mkv file (the first byte picks the name)
// opened by the FFmpeg source and read through the byte adapter, with a seek on the way; files with pictures are
// read for their pictures too (turned or scaled as the first byte's high bits say). Failures must be
// framework errors.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/log.h>
}

#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/CAudioInStream.h"
#include "quzo2/ffmpeg/CFFmpegVideo.h"
#include "zimra/CError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/posix/CPathes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    av_log_set_level(AV_LOG_QUIET);
    static const char* extensions[] = {".m4a", ".aac", ".mp3", ".flac", ".mp4", ".mkv", ".mp4", ".mkv"};
    const bool pictures = (data[0] & 4) != 0;
    const std::string path = "/tmp/fuzz_ffmpeg_source_" + std::to_string(getpid()) + extensions[data[0] % 8];
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    } else {
        return 0;
    }
    try {
        auto context = quzo2::audio::createAudioContext();
        // Audio codecs, and H.264, MPEG-4 part 2, MPEG-1/2, MJPEG and VP8/9 pictures.
        context->setFeatureMask(0x1000 | 0x8 | 0x80 | 0x40 | 0x100 | 0x1 | 0x2 | 0x400 | 0x800 | 0x8000 | 0x2000 |
                                0x40000 | 0x4000);
        auto uri = zimra::posix::CPathes::uriOfPath(path);
        if (pictures) {
            auto video = zimra::create<quzo2::ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri,
                                                                    44100, 2, 2, true, (data[0] & 8) != 0);
            if (data[0] & 16) video->setMaxSize(64, 0);
            if (data[0] & 32) video->setRotation(1);
            try {
                video->open();
                int64_t pixels = 0;
                for (int round = 0; round < 32 && pixels < (16 << 20); ++round) {
                    if (round == 4) video->skipToTime(0.3);
                    auto picture = video->getNextPicture();
                    if (!picture) break;
                    pixels += int64_t(picture->getWidth()) * picture->getHeight();
                    (void)picture->getRGBData(0, 0, picture->getWidth(), picture->getHeight());
                    if (data[0] & 8) (void)video->getNextAudioChunk();
                }
            } catch (const zimra::CError&) {
            }
            video->close();
        }
        auto source = zimra::create<quzo2::ffmpeg::CFFmpegVideo>(context, zimra::String(u"quzo2_ffmpeg"), *uri,
                                                                 44100, 2, 2, false, true);
        source->open();
        auto in = zimra::create<quzo2::common::CAudioInStream>(
            context, zimra::P<quzo2::common::IAudioSource>(source.get()));
        std::vector<std::uint8_t> buffer(8192);
        int64_t total = 0;
        for (int round = 0; round < 64 && total < (4 << 20); ++round) {
            if (round == 8) source->skipToTime(0.5);
            const int32_t n = in->read(buffer.data(), int32_t(buffer.size()));
            if (n <= 0) break;
            total += n;
        }
    } catch (const zimra::CError&) {
    }
    std::remove(path.c_str());
    return 0;
}
