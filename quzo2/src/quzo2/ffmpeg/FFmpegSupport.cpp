// Which FFmpeg codecs the feature bits of a media context admit.
#include "quzo2/ffmpeg/FFmpegSupport.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <initializer_list>

namespace quzo2::ffmpeg {

namespace {

struct FeatureRow {
    int64_t bits;
    std::initializer_list<AVCodecID> codecs;
};

bool featureRowNames(const FeatureRow& row, int32_t codecId) {
    for (AVCodecID id : row.codecs) {
        if (id == codecId)
            return true;
    }
    return false;
}

}  // namespace

bool isCodecSupported(int64_t featureMask, int32_t codecId) {
    // MPEG-2 XvMC, which FFmpeg 5 no longer has, was a member of the MPEG-2 row.
    static const FeatureRow rows[] = {
        {kFeatureH264, {AV_CODEC_ID_H264}},
        {kFeatureMpeg2Video, {AV_CODEC_ID_MPEG2VIDEO, AV_CODEC_ID_DVVIDEO, AV_CODEC_ID_MPEG2TS}},
        {kFeatureMp2, {AV_CODEC_ID_MP2}},
        {kFeatureMp3, {AV_CODEC_ID_MP3}},
        {kFeatureAc3, {AV_CODEC_ID_AC3}},
        {kFeatureWmv, {AV_CODEC_ID_WMV1, AV_CODEC_ID_WMV2, AV_CODEC_ID_WMV3, AV_CODEC_ID_WMV3IMAGE}},
        {kFeatureFlac, {AV_CODEC_ID_FLAC}},
        {kFeatureVorbis, {AV_CODEC_ID_VORBIS}},
        {kFeatureWma,
         {AV_CODEC_ID_WMAV1, AV_CODEC_ID_WMAV2, AV_CODEC_ID_WMAVOICE, AV_CODEC_ID_WMAPRO, AV_CODEC_ID_WMALOSSLESS}},
        {kFeatureMpeg4, {AV_CODEC_ID_H263P, AV_CODEC_ID_MPEG4}},
        {kFeatureMpeg1Video, {AV_CODEC_ID_MPEG1VIDEO}},
        {kFeatureAac, {AV_CODEC_ID_AAC, AV_CODEC_ID_AAC_LATM}},
        {kFeatureVp8, {AV_CODEC_ID_VP8}},
        {kFeatureRawVideo, {AV_CODEC_ID_RAWVIDEO}},
        {kFeatureMjpeg, {AV_CODEC_ID_MJPEG}},
        {kFeatureOpus, {AV_CODEC_ID_OPUS}},
        {kFeatureVp9, {AV_CODEC_ID_VP9}},
        {kFeatureHevc, {AV_CODEC_ID_HEVC}},
    };
    if (codecId >= AV_CODEC_ID_PCM_S16LE && codecId <= AV_CODEC_ID_PCM_S8_PLANAR)
        return (featureMask & kFeaturePcm) == kFeaturePcm;
    for (const FeatureRow& row : rows) {
        if ((featureMask & row.bits) == row.bits && featureRowNames(row, codecId))
            return true;
    }
    return false;
}

}  // namespace quzo2::ffmpeg
