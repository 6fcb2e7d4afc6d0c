// Chunk-file stream over the disc engine's read stream.

#include "zimra/chf/CReadStream2ChfStream.h"

#include <algorithm>

#include "zimra/chf/CChunkFileError.h"

namespace chf {

CReadStream2ChfStream::CReadStream2ChfStream(vexa::IReadStream* source) : source_(source) {
    source_->AddRef();
}

CReadStream2ChfStream::~CReadStream2ChfStream() {
    source_->Release();
}

std::uint64_t CReadStream2ChfStream::getPosition() {
    return source_->getPosition();
}

std::uint64_t CReadStream2ChfStream::getSize() {
    return source_->getSize();
}

void CReadStream2ChfStream::seek(std::uint64_t target) {
    // One rewind at most, and every skip must move forward: an engine stream that
    // overshoots or stands still would otherwise keep this loop going for ever.
    bool rewound = false;
    for (;;) {
        const std::uint64_t position = source_->getPosition();
        if (position == target)
            return;
        if (target < position) {
            if (rewound || !source_->rewind())
                raise(2);
            rewound = true;
            continue;
        }
        const std::uint64_t step = std::min<std::uint64_t>(target - position, 2147483647);
        if (!source_->skip(step) || source_->getPosition() <= position)
            raise(2);
    }
}

void CReadStream2ChfStream::read(void* buffer, int length) {
    if (length < 0)
        raise(4);
    if (length > 0 && !source_->readExact(buffer, static_cast<std::uint32_t>(length)))
        raise(4);
}

void CReadStream2ChfStream::write(const void*, int) {
    raise(3);
}

void CReadStream2ChfStream::setSize(std::uint64_t) {
    raise(5);
}

void CReadStream2ChfStream::extend(std::uint64_t) {
    raise(6);
}

void CReadStream2ChfStream::raise(int) {
    throw CChunkFileError();
}

}  // namespace chf
