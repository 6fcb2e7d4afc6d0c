// Chunk-file stream over a framework file stream: opening a path through the stream manager.
#include "zimra/chf/CZimraFileStream.h"

#include <algorithm>
#include <cstdint>

#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/IPathes.h"
#include "zimra/IStreamFactory.h"
#include "zimra/IStreamManager.h"
#include "zimra/chf/CChunkFileError.h"

namespace chf {

CZimraFileStream::CZimraFileStream(const zimra::String& path, int mode) {
    // Absolute paths become "file" URIs, relative ones URIs without a scheme, taken from the working folder.
    const zimra::P<zimra::IURI> uri = zimra::get<zimra::IPathes>()->pathToURI(path);
    zimra::P<zimra::IStreamManager> manager = zimra::get<zimra::IStreamManager>();
    if (mode == kRead) {
        reading_ = manager->createSeekableInStream(*uri, zimra::IStreamFactory::kShareRead);
    } else if (mode == kReadWrite) {
        writing_ = manager->createSeekableIOStream(*uri, zimra::IStreamFactory::kShareRead,
                                                   zimra::IStreamFactory::kOpenAlways, false);
    } else {
        throw zimra::CInvalidArgError(zimra::String("mode"), zimra::String("CZimraFileStream"));
    }
}

CZimraFileStream::~CZimraFileStream() = default;

std::uint64_t CZimraFileStream::getPosition() {
    const std::int64_t position = writing_ ? writing_->getPosition() : reading_->getPosition();
    if (position < 0)
        raise(2);
    return static_cast<std::uint64_t>(position);
}

std::uint64_t CZimraFileStream::getSize() {
    const std::int64_t size = writing_ ? writing_->getSize() : reading_->getSize();
    // A stream without a size cannot hold a chunk file whose sizes are checked against it.
    if (size < 0)
        raise(4);
    return static_cast<std::uint64_t>(size);
}

void CZimraFileStream::seek(std::uint64_t position) {
    if (position > static_cast<std::uint64_t>(INT64_MAX))
        raise(2);
    if (writing_)
        writing_->seek(static_cast<std::int64_t>(position));
    else
        reading_->seek(static_cast<std::int64_t>(position));
}

void CZimraFileStream::write(const void* data, int length) {
    if (!writing_ || length < 0)
        raise(3);
    writing_->writeFully(data, length);
}

void CZimraFileStream::read(void* buffer, int length) {
    if (length < 0)
        raise(4);
    if (writing_)
        writing_->readFully(buffer, length);
    else
        reading_->readFully(buffer, length);
}

void CZimraFileStream::setSize(std::uint64_t newSize) {
    const std::uint64_t position = getPosition();
    const std::uint64_t size = getSize();
    if (newSize == size)
        return;
    // Shrinking would need a truncation the framework streams do not offer.
    if (newSize < size || !writing_)
        raise(5);
    // Zeros in pieces of a fixed buffer, however far the file grows.
    static constexpr int kPiece = 64 * 1024;
    static const unsigned char zeros[kPiece] = {};
    seek(size);
    for (std::uint64_t left = newSize - size; left > 0;) {
        const int piece = static_cast<int>(std::min<std::uint64_t>(left, kPiece));
        writing_->writeFully(zeros, piece);
        left -= static_cast<std::uint64_t>(piece);
    }
    if (getSize() != newSize)
        raise(5);
    seek(position);
}

void CZimraFileStream::raise(int) {
    throw CChunkFileError();
}

}  // namespace chf
