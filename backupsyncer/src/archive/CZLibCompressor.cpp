// The "zlib" compression method.
#include "backupsyncerlib/archive/CZLibCompressor.h"

#include "backupsyncerlib/archive/CError.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace crvarc {

CZLibCompressor::CZLibCompressor() = default;

CZLibCompressor::~CZLibCompressor() { end(); }

std::uint64_t CZLibCompressor::bound(std::uint64_t n) { return n + n / 4096 + n / 16384 + n / 33554432 + 13; }

std::uint64_t CZLibCompressor::getMaxCompressedSize(std::uint64_t n) {
    constexpr std::uint64_t kBlock = 0x7FFFFFFF;
    if (n < 0x80000000ull)
        return bound(n);
    const std::uint64_t q = n / kBlock;
    return q * bound(kBlock) + bound(n - q * kBlock);
}

std::uint64_t CZLibCompressor::getMaxInputSize(std::uint64_t m) {
    if (m == 0)
        return 0;
    const double estimate = static_cast<double>(m) * static_cast<double>(m) / static_cast<double>(getMaxCompressedSize(m));
    auto g = static_cast<std::int64_t>(estimate);
    while (g > 0 && getMaxCompressedSize(static_cast<std::uint64_t>(g)) > m) {
        const std::uint64_t d = getMaxCompressedSize(static_cast<std::uint64_t>(g)) - m;
        auto step = static_cast<std::uint64_t>(static_cast<double>(d) * 1.1);
        if (step == d)
            step = d + 1;
        g -= static_cast<std::int64_t>(step);
    }
    return g <= 0 ? 0 : static_cast<std::uint64_t>(g);
}

std::uint64_t CZLibCompressor::getExactCompressedSize(std::uint64_t) { return ~std::uint64_t{0}; }

void CZLibCompressor::begin() {
    end();
    stream_ = z_stream{};
    if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw CError(errc::InitFailed, "CZLibCompressor: Could not initialize compressor.");
    initialised_ = true;
    strategy_ = wantedStrategy_ = Z_DEFAULT_STRATEGY;
    holding_ = false;
}

bool CZLibCompressor::needsInput() {
    if (flushRequested_ || finishRequested_ || ended_ || holding_)
        return false;
    return stream_.avail_in == 0;
}

namespace {

bool zlibInputIsZeros(const void* data, std::size_t count) {
    // Only the middle counts: item packages carry a header and a CRC around their payload.
    if (count < 8192)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data) + 16;
    const std::size_t n = count - 32;
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, n - 1) == 0;
}

}  // namespace

void CZLibCompressor::setInput(const void* data, std::size_t count) {
    wantedStrategy_ = zlibInputIsZeros(data, count) ? Z_RLE : Z_DEFAULT_STRATEGY;
    if (initialised_ && wantedStrategy_ != strategy_) {
        heldInput_ = data;
        heldCount_ = count;
        holding_ = true;
        return;
    }
    stream_.next_in = static_cast<Bytef*>(const_cast<void*>(data));
    stream_.avail_in = static_cast<uInt>(count);
}

std::size_t CZLibCompressor::readOutput(void* buffer, std::size_t capacity) {
    if (!initialised_ || ended_ || capacity == 0)
        return 0;
    if (holding_) {
        const auto space = static_cast<uInt>(capacity > UINT_MAX ? UINT_MAX : capacity);
        stream_.next_out = static_cast<Bytef*>(buffer);
        stream_.avail_out = space;
        const int result = deflateParams(&stream_, Z_DEFAULT_COMPRESSION, wantedStrategy_);
        const std::size_t produced = space - stream_.avail_out;
        if (result == Z_OK)
            strategy_ = wantedStrategy_;
        else if (result != Z_BUF_ERROR)
            throw CError(errc::CompressionFailed, "CZLibCompressor: Error compressing data.");
        if (result == Z_BUF_ERROR && produced > 0)
            return produced;
        // Switched, or no switch possible now: either way the held input goes in.
        holding_ = false;
        stream_.next_in = static_cast<Bytef*>(const_cast<void*>(heldInput_));
        stream_.avail_in = static_cast<uInt>(heldCount_);
        if (produced > 0)
            return produced;
    }
    if (stream_.avail_in == 0 && !flushRequested_ && !finishRequested_)
        return 0;
    const int mode = finishRequested_ ? Z_FINISH : (flushRequested_ ? Z_SYNC_FLUSH : Z_NO_FLUSH);
    const auto room = static_cast<uInt>(capacity > UINT_MAX ? UINT_MAX : capacity);
    stream_.next_out = static_cast<Bytef*>(buffer);
    stream_.avail_out = room;
    const int result = deflate(&stream_, mode);
    const std::size_t produced = room - stream_.avail_out;
    if (result == Z_STREAM_END && finishRequested_) {
        ended_ = true;
        return produced;
    }
    if (result != Z_OK && result != Z_BUF_ERROR)
        throw CError(errc::CompressionFailed, "CZLibCompressor: Error compressing data.");
    if (mode == Z_SYNC_FLUSH && stream_.avail_out > 0)
        flushRequested_ = false;
    return produced;
}

void CZLibCompressor::flush() {
    if (!finishRequested_ && !ended_)
        flushRequested_ = true;
}

void CZLibCompressor::finish() {
    if (!finishRequested_ && !ended_)
        finishRequested_ = true;
}

void CZLibCompressor::end() {
    if (initialised_)
        deflateEnd(&stream_);
    initialised_ = false;
    finishRequested_ = false;
    ended_ = false;
    flushRequested_ = false;
}

}  // namespace crvarc
