// Reads and verifies the self-checking chunks of an archive part.
#include "backupsyncerlib/archive/CChunkReader.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/ChunkFormat.h"

#include <algorithm>
#include <cstring>

namespace crvarc {

void CChunkReader::attach(IPartStream* source) {
    source_ = source;
    reset();
}

void CChunkReader::reset() {
    length_ = kUnknown;
    contentStart_ = kUnknown;
    consumed_ = 0;
    crc_ = 0;
    crcActive_ = true;
    trailerChecked_ = false;
}

bool CChunkReader::isId(const char* id) const { return std::memcmp(id_, id, 4) == 0; }

void CChunkReader::readExactly(void* buffer, std::uint64_t count, const char* shortMessage) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        const std::size_t step = static_cast<std::size_t>(std::min<std::uint64_t>(count, 1u << 30));
        const std::size_t got = source_->read(out, step);
        if (got != step)
            throw CError(errc::UnexpectedEnd, shortMessage);
        if (out)
            out += got;
        count -= got;
    }
}

bool CChunkReader::openChunk() {
    std::uint8_t header[kChunkHeaderSize];
    const std::size_t got = source_->read(header, sizeof header);
    if (got == 0)
        return false;
    if (got < sizeof header) {
        // The stream may deliver in pieces; take what it still has.
        std::size_t more = got;
        while (more < sizeof header) {
            const std::size_t step = source_->read(header + more, sizeof header - more);
            if (step == 0)
                break;
            more += step;
        }
        if (more < sizeof header)
            throw CError(errc::UnexpectedEnd, "CChunkReader: Unexpected end of chunk header.");
    }
    const std::uint64_t length = crvarc::readU64(header + 4);
    if (static_cast<std::int64_t>(length) < 0 && length != kUnknown)
        throw CError(errc::InvalidData, "CChunkReader: Invalid chunk content length.");
    if (crc32Update(0, header, 12) != crvarc::readU32(header + 12))
        throw CError(errc::InvalidData, "CChunkReader: Chunk header CRC check failed.");
    std::memcpy(id_, header, 4);
    id_[4] = 0;
    length_ = length;
    contentStart_ = source_->getPartPosition();
    consumed_ = 0;
    crc_ = 0;
    crcActive_ = true;
    trailerChecked_ = false;
    return true;
}

void CChunkReader::read(void* buffer, std::uint64_t count) {
    if (length_ != kUnknown && (count > length_ || consumed_ > length_ - count))
        throw CError(errc::UnexpectedEnd, "CChunkReader: unexpected end of chunk.");
    if (buffer) {
        readExactly(buffer, count, "CChunkReader: unexpected end of part.");
        if (crcActive_)
            crc_ = crc32Update(crc_, buffer, static_cast<std::size_t>(count));
    } else if (count > 0) {
        if (source_->skip(count) != count)
            throw CError(errc::UnexpectedEnd, "CChunkReader: unexpected end of part.");
        crcActive_ = false;
    }
    consumed_ += count;
    if (length_ != kUnknown && consumed_ == length_ && !trailerChecked_)
        closeChunk();
}

std::uint32_t CChunkReader::readU32() {
    std::uint8_t bytes[4];
    read(bytes, 4);
    return crvarc::readU32(bytes);
}

std::uint64_t CChunkReader::readU64() {
    std::uint8_t bytes[8];
    read(bytes, 8);
    return crvarc::readU64(bytes);
}

std::string CChunkReader::readString() {
    const std::uint32_t length = readU32();
    if (length & 0x80000000u)
        throw CError(errc::InvalidData, "CChunkReader: Invalid string length.");
    std::string text;
    std::uint32_t left = length;
    while (left > 0) {
        const std::uint32_t step = std::min<std::uint32_t>(left, 65536);
        const std::size_t at = text.size();
        text.resize(at + step);
        read(text.data() + at, step);
        left -= step;
    }
    return text;
}

void CChunkReader::skip(std::uint64_t count) {
    while (count > 0) {
        const std::uint64_t step = std::min<std::uint64_t>(count, sizeof scratch_);
        read(scratch_, step);
        count -= step;
    }
}

void CChunkReader::seek(std::uint64_t position) {
    if (static_cast<std::int64_t>(position) < 0 || (length_ != kUnknown && position > length_))
        throw CError(errc::InvalidArgument, "CChunkReader: invalid seek position.");
    source_->seek(contentStart_ + position);
    consumed_ = position;
    crcActive_ = false;
    trailerChecked_ = false;
    if (length_ != kUnknown && position == length_)
        closeChunk();
}

void CChunkReader::closeChunk() {
    if (trailerChecked_)
        return;
    std::uint8_t crcBytes[4];
    if (source_->read(crcBytes, 4) != 4)
        throw CError(errc::UnexpectedEnd, "CFilterStream: Unexpected end of part");
    if (crcActive_ && crvarc::readU32(crcBytes) != crc_)
        throw CError(errc::InvalidData, "CFilterStream: Chunk contents CRC check failed.");
    char id[4];
    std::uint64_t length = 0;
    readTrailer(id, length);
    if (std::memcmp(id, id_, 4) != 0)
        throw CError(errc::InvalidData, "CChunkReader: chunk trailer id does not match chunk header id.");
    if (length_ != kUnknown && length != length_)
        throw CError(errc::InvalidData, "CChunkReader: invalid chunk content length in chunk trailer.");
    trailerChecked_ = true;
}

void CChunkReader::readTrailer(char* id, std::uint64_t& length) {
    std::uint8_t trailer[16];
    if (source_->read(trailer, sizeof trailer) != sizeof trailer)
        throw CError(errc::UnexpectedEnd, "CChunkReader: Unexpected end of chunk trailer.");
    if (crc32Update(0, trailer + 4, 12) != crvarc::readU32(trailer))
        throw CError(errc::InvalidData, "CChunkReader: Chunk trailer CRC check failed.");
    length = crvarc::readU64(trailer + 4);
    if (static_cast<std::int64_t>(length) < 0)
        throw CError(errc::InvalidData, "CChunkReader: Invalid chunk content length.");
    std::memcpy(id, trailer + 12, 4);
}

void CChunkReader::readTrailerOnly() {
    readTrailer(id_, length_);
    id_[4] = 0;
    crcActive_ = true;
    contentStart_ = kUnknown;
    trailerChecked_ = false;
}

void CChunkReader::skipToEnd() {
    if (length_ == kUnknown)
        throw CError(errc::NotSupported, "CChunkReader: can't skip to end of chunk because chunk length is unknown.");
    skip(length_ - consumed_);
    if (!trailerChecked_)
        closeChunk();
}

int CChunkReader::findChunkBackwards(const char* id) {
    const std::uint64_t partLength = source_->getPartLength();
    if (partLength == kUnknown || !source_->canSeek())
        return -1;
    std::uint64_t position = partLength;
    while (position >= kChunkOverhead) {
        source_->seek(position - 16);
        readTrailerOnly();
        if (length_ > position - kChunkOverhead)
            throw CError(errc::InvalidData, "CChunkReader: Invalid chunk content length.");
        const std::uint64_t start = position - length_ - kChunkOverhead;
        source_->seek(start);
        if (std::memcmp(id_, id, 4) == 0)
            return 1;
        position = start;
    }
    return 0;
}

}  // namespace crvarc
