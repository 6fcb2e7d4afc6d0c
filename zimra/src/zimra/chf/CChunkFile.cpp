// Creating and opening chunk files: the 16-byte header in front of the top-level chunks.
#include "zimra/chf/CChunkFile.h"

#include <cstring>

#include "zimra/chf/CChunkFileError.h"

namespace chf {

namespace {

constexpr std::uint64_t kFileHeaderSize = 16;

}  // namespace

CChunkFile::CChunkFile(IStream* stream, std::uint64_t start, std::uint64_t size, const char (&magic)[8])
    : CChunkIterator(nullptr, stream, start, size) {
    std::memcpy(magic_, magic, 8);
    magic_[8] = 0;
}

CChunkFile* CChunkFile::create(IStream* stream, const char* magic) {
    unsigned char header[kFileHeaderSize] = {};
    const std::size_t length = strnlen(magic, 8);
    std::memcpy(header, magic, length);
    const std::uint64_t at = stream->getPosition();
    stream->write(header, static_cast<int>(kFileHeaderSize));
    char stored[8];
    std::memcpy(stored, header, 8);
    return new CChunkFile(stream, at + kFileHeaderSize, 0, stored);
}

CChunkFile* CChunkFile::open(IStream* stream) {
    const std::uint64_t at = stream->getPosition();
    unsigned char header[kFileHeaderSize];
    stream->read(header, static_cast<int>(kFileHeaderSize));
    std::uint64_t contentSize = 0;
    for (int i = 15; i >= 8; --i)
        contentSize = contentSize << 8 | header[i];
    const std::uint64_t start = at + kFileHeaderSize;
    const std::uint64_t streamSize = stream->getSize();
    if (start > streamSize || contentSize > streamSize - start)
        throw CChunkFileError();
    char magic[8];
    std::memcpy(magic, header, 8);
    return new CChunkFile(stream, start, contentSize, magic);
}

std::string CChunkFile::getMagic() const {
    return std::string(magic_);
}

}  // namespace chf
