// The process-wide FFmpeg codec lock.
#include "quzo2/ffmpeg/FFmpegLock.h"

#include "zimra/IMutexFactory.h"

namespace quzo2::ffmpeg {

zimra::P<zimra::IMutex> getFFmpegLock() {
    // A function-local static: its initialisation is thread-safe, and it outlives every writer.
    static const zimra::P<zimra::IMutex> lock = zimra::createMutex();
    return lock;
}

}  // namespace quzo2::ffmpeg
