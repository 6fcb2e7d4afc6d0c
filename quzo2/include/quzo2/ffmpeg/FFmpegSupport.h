// Which FFmpeg codecs the feature bits of a media context admit.
#pragma once

#include <cstdint>

namespace quzo2::ffmpeg {

// Feature bits and the codec families they admit.
enum FeatureBits : int64_t {
    kFeatureH264 = 0x1,
    kFeatureMpeg2Video = 0x2,
    kFeatureMp2 = 0x4,
    kFeatureMp3 = 0x8,
    kFeatureAc3 = 0x10,
    kFeatureWmv = 0x20,
    kFeaturePcm = 0x40,
    kFeatureFlac = 0x80,
    kFeatureVorbis = 0x100,
    kFeatureWma = 0x200,
    kFeatureMpeg4 = 0x400,
    kFeatureMpeg1Video = 0x800,
    kFeatureAac = 0x1000,
    kFeatureVp8 = 0x2000,
    kFeatureRawVideo = 0x4000,
    kFeatureMjpeg = 0x8000,
    kFeatureOpus = 0x10000,
    kFeatureVp9 = 0x40000,
    kFeatureHevc = 0x400000,
};

// True when a row of the table names the codec (an FFmpeg AVCodecID) and all of its bits are in the mask.
bool isCodecSupported(int64_t featureMask, int32_t codecId);

}  // namespace quzo2::ffmpeg
