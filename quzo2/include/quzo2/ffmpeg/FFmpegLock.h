// The process-wide lock held around every opening and closing of an FFmpeg codec.
#pragma once

#include "zimra/IMutex.h"
#include "zimra/P.h"

namespace quzo2::ffmpeg {

// Made on first use, safely from several threads; the same mutex for the whole process.
zimra::P<zimra::IMutex> getFFmpegLock();

}  // namespace quzo2::ffmpeg
