// The extensions FFmpeg's muxers offer for given media kinds and feature bits, each with its muxer.
#pragma once

#include <cstdint>
#include <vector>

#include "quzo2/common/CPluginExtensions.h"

struct AVOutputFormat;

namespace quzo2::ffmpeg {

// Built anew for each search. For each muxer in FFmpeg's order, its name, its extensions and the further
// extensions the framework adds for it are taken one by one; an extension counts when its MIME type
// matches a requested kind (or is unknown) and a row of the extension table with all its bits in the mask
// names it. The first muxer that offers an extension wins.
class CFFmpegPluginExtensions : public common::CPluginExtensions {
public:
    CFFmpegPluginExtensions(int32_t kinds, int64_t featureMask);
    ~CFFmpegPluginExtensions() override;

    // The muxer of the extension at the index, null outside the list.
    const AVOutputFormat* getOutputFormatAt(int32_t index) const;
    // The muxer of an extension (without its dot, any case), null when the list does not hold it.
    const AVOutputFormat* findOutputFormat(const zimra::String& extension) const;

private:
    std::vector<const AVOutputFormat*> outputFormats;
};

}  // namespace quzo2::ffmpeg
