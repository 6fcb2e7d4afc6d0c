// The memory stream: reads, writes, seeks and markers over a shared memory block.
#include "zimra/CMemoryIOStream.h"

#include <cstring>
#include <limits>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CScopedLock.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

namespace {

void checkCount(int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
}

}  // namespace

CMemoryIOStream::CMemoryIOStream(const P<IMemoryBlock>& given, const IURI* uriToKeep)
    : mutex(createMutex()), block(given ? given : P<IMemoryBlock>(create<CMemoryBlock>())) {
    if (uriToKeep)
        uri = uriToKeep->clone();
}

CMemoryIOStream::~CMemoryIOStream() = default;

void CMemoryIOStream::checkOpen() const {
    if (closed)
        throw CStreamClosedError();
}

int32_t CMemoryIOStream::available() const {
    const int64_t left = static_cast<int64_t>(block->getSize()) - position;
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

int64_t CMemoryIOStream::getPosition() {
    CScopedLock lock(mutex);
    return position;
}

int64_t CMemoryIOStream::getSize() {
    CScopedLock lock(mutex);
    return block->getSize();
}

bool CMemoryIOStream::isClosed() {
    CScopedLock lock(mutex);
    return closed;
}

void CMemoryIOStream::close() {
    CScopedLock lock(mutex);
    closed = true;
}

P<IURI> CMemoryIOStream::getURI() {
    CScopedLock lock(mutex);
    return uri;
}

int32_t CMemoryIOStream::read(void* destination, int32_t n) {
    CScopedLock lock(mutex);
    checkOpen();
    checkCount(n);
    const int32_t count = n < available() ? n : available();
    if (count > 0)
        std::memcpy(destination, block->getData() + position, static_cast<size_t>(count));
    position += count;
    return count;
}

int32_t CMemoryIOStream::skip(int32_t n) {
    CScopedLock lock(mutex);
    checkOpen();
    checkCount(n);
    const int32_t count = n < available() ? n : available();
    position += count;
    return count;
}

void CMemoryIOStream::readFully(void* destination, int32_t n) {
    if (read(destination, n) != n)
        throw CEndOfStreamError();
}

void CMemoryIOStream::skipFully(int32_t n) {
    if (skip(n) != n)
        throw CEndOfStreamError();
}

int32_t CMemoryIOStream::readSome(void* destination, int32_t n) {
    return read(destination, n);
}

int32_t CMemoryIOStream::skipSome(int32_t n) {
    return skip(n);
}

bool CMemoryIOStream::isEndOfStream() {
    CScopedLock lock(mutex);
    return available() == 0;
}

void CMemoryIOStream::writeFully(const void* source, int32_t n) {
    CScopedLock lock(mutex);
    checkOpen();
    checkCount(n);
    constexpr int64_t kLimit = std::numeric_limits<int32_t>::max();
    const int64_t end = position + n;
    if (end > kLimit)
        throw COutOfmemoryException(String("A memory stream holds at most 2147483647 bytes."));
    // Grow by doubling the size, so that many small writes cost few reallocations.
    if (end >= block->getCapacity()) {
        const int64_t doubled = 2 * static_cast<int64_t>(block->getSize());
        block->reserve(static_cast<int32_t>(doubled < kLimit ? doubled : kLimit));
    }
    block->reserve(static_cast<int32_t>(end));
    if (n > 0)
        std::memmove(block->getData() + position, source, static_cast<size_t>(n));
    position = end;
    if (position > block->getSize())
        block->setSize(static_cast<int32_t>(position));
}

int32_t CMemoryIOStream::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n;
}

void CMemoryIOStream::flush() {
    CScopedLock lock(mutex);
    checkOpen();
}

P<IStreamMarker> CMemoryIOStream::createMarker() {
    CScopedLock lock(mutex);
    checkOpen();
    return create<CMarker>(position);
}

void CMemoryIOStream::reset(const P<IStreamMarker>& marker) {
    CScopedLock lock(mutex);
    checkOpen();
    if (!marker)
        throw CInvalidArgError(String("marker"), String("reset"));
    IMarker* own = checkedCast<IMarker>(static_cast<IBase*>(marker.get()));
    seek(own->getPosition());
}

void CMemoryIOStream::seek(int64_t target) {
    CScopedLock lock(mutex);
    checkOpen();
    if (target < 0 || target > block->getSize())
        throw CInvalidArgError(String(), String());
    position = target;
}

void CMemoryIOStream::seekFromEnd(int64_t offset) {
    CScopedLock lock(mutex);
    int64_t target;
    if (__builtin_add_overflow(static_cast<int64_t>(block->getSize()), offset, &target))
        target = -1;
    seek(target);
}

void CMemoryIOStream::seekRelative(int64_t offset) {
    CScopedLock lock(mutex);
    int64_t target;
    if (__builtin_add_overflow(position, offset, &target))
        target = -1;
    seek(target);
}

void CMemoryIOStream::clear() {
    CScopedLock lock(mutex);
    block->setSize(0);
    position = 0;
}

P<IMemoryBlock> CMemoryIOStream::getMemoryBlock() {
    CScopedLock lock(mutex);
    return block;
}

}  // namespace zimra
