// Reads the payload of a sequence of checked packages.
#include "backupsyncerlib/archive/CUnpackagingStream.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/PackageSizes.h"

#include <algorithm>
#include <cstring>

namespace crvarc {

namespace {
const char* const kUnpackagingEnd = "CUnpackagingStream: unexpected end of stream.";
const char* const kUnpackagingLastSize = "CUnpackagingStream: last package has invalid size.";
}  // namespace

CUnpackagingStream::CUnpackagingStream(IPartStream* source, std::uint64_t payloadSize, std::uint32_t headerSize,
                                       std::uint32_t trailerSize, std::uint64_t sourceLength, bool inverted)
    : source_(source), P_(payloadSize), h_(headerSize), t_(trailerSize), inverted_(inverted),
      buffer_(std::max(headerSize, trailerSize)) {
    restart(sourceLength);
}

void CUnpackagingStream::restart(std::uint64_t sourceLength) {
    sourceLength_ = sourceLength;
    sourceLeft_ = sourceLength;
    sourceStart_ = source_->getPartPosition();
    payloadLength_ = sourceLength == kUnknown ? kUnknown : payloadFit(P_, sourceLength, h_, t_);
    position_ = 0;
    payloadLeft_ = 0;
    state_ = ExpectHeader;
    lastSeen_ = false;
    continues_ = false;
    crcActive_ = true;
    crc_ = 0;
    verified_.clear();
    verifiedPosition_ = 0;
}

void CUnpackagingStream::readSource(void* buffer, std::uint64_t count) {
    if (sourceLeft_ != kUnknown && count > sourceLeft_)
        throw CError(errc::UnexpectedEnd, kUnpackagingEnd);
    std::uint64_t got = 0;
    if (buffer) {
        got = source_->read(buffer, static_cast<std::size_t>(count));
    } else {
        got = source_->skip(count);
    }
    if (got != count)
        throw CError(errc::UnexpectedEnd, kUnpackagingEnd);
    if (sourceLeft_ != kUnknown)
        sourceLeft_ -= count;
}

void CUnpackagingStream::readHeader() {
    readSource(buffer_.data(), h_);
    crc_ = crc32Update(0, buffer_.data(), h_);
    crcActive_ = true;
    const std::uint8_t flags = buffer_[0];
    if (!(flags & 1)) {
        payloadLeft_ = P_;
    } else {
        lastSeen_ = true;
        continues_ = ((flags >> 1) & 1) != 0;
        if (inverted_)
            continues_ = !continues_;
        std::uint8_t length[8];
        readSource(length, 8);
        crc_ = crc32Update(crc_, length, 8);
        const std::uint64_t payload = readU64(length);
        if (static_cast<std::int64_t>(payload) < 0)
            throw CError(errc::InvalidData, kUnpackagingLastSize);
        if (sourceLeft_ != kUnknown) {
            if (payload > sourceLeft_ || payload + t_ > sourceLeft_)
                throw CError(errc::InvalidData, kUnpackagingLastSize);
            if (payload + t_ < sourceLeft_)
                throw CError(errc::InvalidData, "CUnpackagingStream: last package ends too early.");
        }
        payloadLeft_ = payload;
    }
    state_ = InPayload;
}

void CUnpackagingStream::readTrailer() {
    if (crcActive_) {
        readSource(buffer_.data(), t_);
        crc_ = crc32Update(crc_, buffer_.data(), t_ - 4);
        if (readU32(buffer_.data() + t_ - 4) != crc_)
            throw CError(errc::InvalidData, "CUnpackagingStream: CRC error.");
    } else {
        readSource(nullptr, t_);
    }
    state_ = lastSeen_ ? End : ExpectHeader;
}


bool CUnpackagingStream::loadVerifiedPackage() {
    if (payloadLeft_ > kVerifiedPackageLimit)
        return false;
    verified_.clear();
    std::uint64_t left = payloadLeft_;
    while (left > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(left, 1u << 20));
        const std::size_t at = verified_.size();
        verified_.resize(at + step);
        readSource(verified_.data() + at, step);
        left -= step;
    }
    crc_ = crc32Update(crc_, verified_.data(), verified_.size());
    readTrailer();
    verifiedPosition_ = 0;
    return true;
}

std::size_t CUnpackagingStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::size_t done = 0;
    for (;;) {
        if (verifiedPosition_ < verified_.size()) {
            const std::size_t n = std::min(count - done, verified_.size() - verifiedPosition_);
            if (out && n > 0)
                std::memcpy(out + done, verified_.data() + verifiedPosition_, n);
            verifiedPosition_ += n;
            done += n;
            position_ += n;
            if (done == count)
                break;
            continue;
        }
        if (state_ == End || (done == count && state_ != ExpectTrailer && !(state_ == InPayload && payloadLeft_ == 0)))
            break;
        switch (state_) {
        case ExpectHeader:
            readHeader();
            // Whole packages are checked before any of their bytes is handed on.
            if (loadVerifiedPackage())
                payloadLeft_ = 0;
            break;
        case InPayload: {
            std::uint64_t n = std::min<std::uint64_t>(count - done, payloadLeft_);
            if (sourceLeft_ != kUnknown)
                n = std::min(n, sourceLeft_);
            if (n == 0 && payloadLeft_ > 0)
                throw CError(errc::UnexpectedEnd, kUnpackagingEnd);
            if (n > 0) {
                if (out) {
                    readSource(out + done, n);
                    if (crcActive_)
                        crc_ = crc32Update(crc_, out + done, static_cast<std::size_t>(n));
                } else {
                    readSource(nullptr, n);
                    crcActive_ = false;
                }
            }
            done += static_cast<std::size_t>(n);
            position_ += n;
            payloadLeft_ -= n;
            if (payloadLeft_ == 0)
                state_ = ExpectTrailer;
            break;
        }
        case ExpectTrailer:
            readTrailer();
            break;
        case End:
            break;
        }
    }
    return done;
}

std::uint64_t CUnpackagingStream::skip(std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, 1u << 30));
        const std::size_t got = read(nullptr, step);
        done += got;
        if (got < step)
            break;
    }
    return done;
}

bool CUnpackagingStream::canSeek() { return source_->canSeek() && payloadLength_ != kUnknown; }

void CUnpackagingStream::seek(std::uint64_t position) {
    if (!canSeek())
        throw CError(errc::NotSupported, "CUnpackagingStream: Seek is not supported");
    if (position > payloadLength_)
        throw CError(errc::InvalidArgument, "CUnpackagingStream: invalid seek position.");
    std::uint64_t index = position / P_;
    if (position == payloadLength_ && position > 0 && position % P_ == 0)
        --index;
    const std::uint64_t offset = index * (h_ + t_ + P_);
    source_->seek(sourceStart_ + offset);
    sourceLeft_ = sourceLength_ - offset;
    state_ = ExpectHeader;
    lastSeen_ = false;
    continues_ = false;
    position_ = index * P_;
    verified_.clear();
    verifiedPosition_ = 0;
    skip(position - position_);
}

}  // namespace crvarc
