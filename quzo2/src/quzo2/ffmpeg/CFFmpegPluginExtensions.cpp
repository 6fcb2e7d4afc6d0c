// The extensions FFmpeg's muxers offer.
#include "quzo2/ffmpeg/CFFmpegPluginExtensions.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstring>
#include <string>
#include <string_view>

#include "quzo2/common/IQUZOPlugin.h"
#include "quzo2/ffmpeg/FFmpegSupport.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/StringConversion.h"

namespace quzo2::ffmpeg {

namespace {

struct ExtensionRow {
    const char* extension;
    int64_t bits;
    bool video;
};

const ExtensionRow kExtensionRows[] = {
    {"ac3", kFeatureAc3, false},       {"aac", kFeatureAac, false},         {"m4a", kFeatureAac, false},
    {"m4v", kFeatureH264, true},       {"mp2", kFeatureMp2, false},         {"mp3", kFeatureMp3, false},
    {"m2v", kFeatureMpeg2Video, true}, {"dvd", kFeatureMpeg2Video, true},   {"ts", kFeatureMpeg2Video, true},
    {"ts4", kFeatureH264, true},       {"mpg", kFeatureMpeg2Video, true},   {"h263", kFeatureMpeg4, true},
    {"m1v", kFeatureMpeg1Video, true}, {"mkv", kFeatureHevc, true},         {"mkv", kFeatureH264, true},
    {"mp4", kFeatureH264, true},       {"mp4", kFeatureAac, false},         {"mov", kFeatureH264, true},
    {"avi", kFeatureMpeg4, true},      {"avi", kFeatureWmv, true},          {"wav", kFeaturePcm, false},
    {"wmv", kFeatureWmv, true},        {"wma", kFeatureWma, false},         {"wmaffmpeg", kFeatureWma, false},
    {"3gp", kFeatureMpeg4, true},      {"vp8", kFeatureVp8, true},          {"webm", kFeatureVp8, true},
    {"vp9", kFeatureVp9, true},        {"webm", kFeatureVp9, true},
};

const char* additionalExtensionsOf(const char* muxerName) {
    static const std::pair<const char*, const char*> additions[] = {
        {"matroska,webm", "mkv"}, {"mpeg", "mpg,mpeg,ts,vob,trp,mts,m2ts"}, {"asf", "wmaffmpeg"}, {"webm", "vp8,vp9"}};
    for (const auto& [name, extensions] : additions) {
        if (std::strcmp(name, muxerName) == 0)
            return extensions;
    }
    return "";
}

bool extensionRowAdmits(std::string_view token, int64_t featureMask) {
    for (const ExtensionRow& row : kExtensionRows) {
        if (token == row.extension && (featureMask & row.bits) == row.bits)
            return true;
    }
    return false;
}

}  // namespace

CFFmpegPluginExtensions::CFFmpegPluginExtensions(int32_t kinds, int64_t featureMask) {
    const zimra::CMimeTypeTable mimeTypes;
    void* iterator = nullptr;
    while (const AVOutputFormat* muxer = av_muxer_iterate(&iterator)) {
        const std::string text = std::string(muxer->name ? muxer->name : "") + "," +
                                 (muxer->extensions ? muxer->extensions : "") + "," +
                                 additionalExtensionsOf(muxer->name ? muxer->name : "");
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find(',', start), text.size());
            const std::string token = text.substr(start, end - start);
            start = end + 1;
            if (token.empty())
                continue;
            const std::string mime = mimeTypes.getMimeType("." + token);
            const bool qualifies = mime.empty() ||
                                   ((kinds & common::IQUZOPlugin::kMediaVideo) && mime.rfind("video", 0) == 0) ||
                                   ((kinds & common::IQUZOPlugin::kMediaAudio) && mime.rfind("audio", 0) == 0);
            if (qualifies && extensionRowAdmits(token, featureMask) && addExtension(zimra::fromUTF8(token)))
                outputFormats.push_back(muxer);
        }
    }
}

CFFmpegPluginExtensions::~CFFmpegPluginExtensions() = default;

const AVOutputFormat* CFFmpegPluginExtensions::getOutputFormatAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= outputFormats.size())
        return nullptr;
    return outputFormats[static_cast<size_t>(index)];
}

const AVOutputFormat* CFFmpegPluginExtensions::findOutputFormat(const zimra::String& extension) const {
    const zimra::String lower = zimra::String(extension->toLower());
    for (int32_t i = 0; i < getExtensionCount(); ++i) {
        if (getExtensionAt(i)->compare(*lower, 0, -1) == 0)
            return getOutputFormatAt(i);
    }
    return nullptr;
}

}  // namespace quzo2::ffmpeg
