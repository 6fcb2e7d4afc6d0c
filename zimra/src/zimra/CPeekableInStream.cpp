// The peekable input stream: a look-ahead buffer in front of any input stream.
#include "zimra/CPeekableInStream.h"

#include <cstring>

#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/ISignal.h"

namespace zimra {

CPeekableInStream::CPeekableInStream(const P<IInStream>& source) : source(source) {}

CPeekableInStream::~CPeekableInStream() = default;

void CPeekableInStream::restore() {
    if (pendingRewind >= 0 && buffer)
        buffer->seek(pendingRewind);
    pendingRewind = -1;
}

void CPeekableInStream::preparePeek(int32_t n) {
    if (!buffer) {
        P<IMemoryBlock> block = spareBlock ? spareBlock : P<IMemoryBlock>(create<CMemoryBlock>());
        spareBlock = nullptr;
        block->setSize(0);
        block->reserve(n);
        buffer = create<CMemoryIOStream>(block);
    }
    if (pendingRewind < 0)
        pendingRewind = buffer->getPosition();
}

void CPeekableInStream::releaseBuffer() {
    if (buffer)
        spareBlock = buffer->getMemoryBlock();
    buffer = nullptr;
}

int64_t CPeekableInStream::getPosition() {
    restore();
    return getReadPosition();
}

int64_t CPeekableInStream::getSize() { return source->getSize(); }
bool CPeekableInStream::isClosed() { return source->isClosed(); }
void CPeekableInStream::close() { source->close(); }
P<IURI> CPeekableInStream::getURI() { return source->getURI(); }

int64_t CPeekableInStream::getReadPosition() {
    const int64_t sourcePosition = source->getPosition();
    if (!buffer)
        return sourcePosition;
    return sourcePosition + buffer->getPosition() - buffer->getSize();
}

int32_t CPeekableInStream::readFromBuffer(void* destination, int32_t n, ReadKind kind) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    restore();
    int32_t taken = 0;
    if (buffer && !buffer->isEndOfStream())
        taken = buffer->read(destination, n);
    if (buffer && buffer->isEndOfStream())
        releaseBuffer();
    const int32_t rest = n - taken;
    if (rest == 0)
        return taken;
    uint8_t* tail = static_cast<uint8_t*>(destination) + taken;
    switch (kind) {
        case ReadKind::Fully:
            source->readFully(tail, rest);
            return n;
        case ReadKind::Counting:
            return taken + source->read(tail, rest);
        case ReadKind::Some:
            break;
    }
    return taken + source->readSome(tail, rest);
}

void CPeekableInStream::readFully(void* destination, int32_t n) {
    readFromBuffer(destination, n, ReadKind::Fully);
}

int32_t CPeekableInStream::read(void* destination, int32_t n) {
    return readFromBuffer(destination, n, ReadKind::Counting);
}

int32_t CPeekableInStream::readSome(void* destination, int32_t n) {
    return readFromBuffer(destination, n, ReadKind::Some);
}

int32_t CPeekableInStream::skipInBuffer(int32_t n, SkipKind kind) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    restore();
    int32_t skipped = 0;
    if (buffer)
        skipped = buffer->skip(n);
    const int32_t rest = n - skipped;
    if (rest == 0)
        return skipped;
    switch (kind) {
        case SkipKind::Fully:
            source->skipFully(rest);
            return n;
        case SkipKind::Counting:
            return skipped + source->skip(rest);
        case SkipKind::Some:
            break;
    }
    return skipped + source->skipSome(rest);
}

void CPeekableInStream::skipFully(int32_t n) {
    skipInBuffer(n, SkipKind::Fully);
}

int32_t CPeekableInStream::skip(int32_t n) {
    return skipInBuffer(n, SkipKind::Counting);
}

int32_t CPeekableInStream::skipSome(int32_t n) {
    return skipInBuffer(n, SkipKind::Some);
}

bool CPeekableInStream::isEndOfStream() {
    restore();
    return source->isEndOfStream() && (!buffer || buffer->isEndOfStream());
}

int32_t CPeekableInStream::peek(void* destination, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String("peek"));
    preparePeek(n);
    auto* out = static_cast<uint8_t*>(destination);
    int32_t count = 0;
    if (!buffer->isEndOfStream()) {
        count = buffer->read(out, n);
        out += count;
        n -= count;
    }
    if (n >= 1) {
        const int32_t got = source->read(out, n);
        if (got > 0) {
            buffer->writeFully(out, got);
            count += got;
        }
    }
    return count;
}

int64_t CPeekableInStream::find(const IMemoryBlock& pattern, int32_t n, ISignal* stop) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String("find"));
    const int32_t patternSize = pattern.getSize();
    if (patternSize == 0)
        return 0;
    preparePeek(n);
    findWindow.resize(static_cast<size_t>(n));
    const int32_t count = peek(findWindow.data(), n);
    const uint8_t* window = findWindow.data();
    const uint8_t* wanted = pattern.getData();

    int64_t answer = -1;
    int32_t cursor = 0;
    int32_t length = count;
    for (;;) {
        const void* hit = length > 0 ? std::memchr(window + cursor, wanted[0], static_cast<size_t>(length)) : nullptr;
        if (hit) {
            const int32_t at = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - window);
            length = count - at;
            if (length >= patternSize && std::memcmp(window + at, wanted, static_cast<size_t>(patternSize)) == 0) {
                answer = at;
                break;
            }
            length -= 1;
            cursor = at + 1;
        }
        if ((stop && stop->isSet()) || !hit || length < patternSize)
            break;
    }
    restore();
    return answer;
}

void CPeekableInStream::restorePeeked() {
    restore();
}

void CPeekableInStream::discardPeekBuffer() {
    restore();
    releaseBuffer();
}

}  // namespace zimra
