// Inflates the "zlib" compression method.
#include "backupsyncerlib/archive/CZLibDecompressor.h"

#include "backupsyncerlib/archive/CError.h"

#include <climits>

namespace crvarc {

CZLibDecompressor::~CZLibDecompressor() { end(); }

void CZLibDecompressor::begin() {
    end();
    stream_ = z_stream{};
    if (inflateInit(&stream_) != Z_OK)
        throw CError(errc::InitFailed, "CZLibDecompressor: Could not initialize decompressor.");
    initialised_ = true;
}

void CZLibDecompressor::end() {
    if (initialised_)
        inflateEnd(&stream_);
    initialised_ = false;
    finishing_ = false;
    finished_ = false;
}

bool CZLibDecompressor::needsInput() { return initialised_ && !finished_ && stream_.avail_in == 0; }

void CZLibDecompressor::setInput(const void* data, std::size_t count) {
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_.avail_in = static_cast<uInt>(count);
}

std::size_t CZLibDecompressor::readOutput(void* buffer, std::size_t capacity) {
    if (!initialised_ || finished_ || capacity == 0)
        return 0;
    const auto room = static_cast<uInt>(capacity > UINT_MAX ? UINT_MAX : capacity);
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = room;
    const int result = inflate(&stream_, finishing_ ? Z_FINISH : Z_NO_FLUSH);
    const std::size_t produced = room - stream_.avail_out;
    if (result == Z_STREAM_END) {
        finished_ = true;
        return produced;
    }
    if (result != Z_OK && result != Z_BUF_ERROR)
        throw CError(errc::DecompressionFailed, "CZLibDecompressor: Error decompressing data.");
    return produced;
}

}  // namespace crvarc
