// The buffered stream: a queue of memory blocks between a producer and a consumer.
#include "zimra/CBufferedIOStream.h"

#include <algorithm>
#include <cstring>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CMemoryManager.h"
#include "zimra/Create.h"

namespace zimra {

CBufferedIOStream::CBufferedIOStream() : CBufferedIOStream(nullptr) {}

CBufferedIOStream::CBufferedIOStream(const P<IMemoryManager>& given)
    : memoryManager(given ? given : P<IMemoryManager>(create<CMemoryManager>(CMemoryManager::kMaxBucketCount))) {}
CBufferedIOStream::~CBufferedIOStream() = default;

int64_t CBufferedIOStream::getPosition() { return 0; }
int64_t CBufferedIOStream::getSize() { return available; }
bool CBufferedIOStream::isClosed() { return !open; }
void CBufferedIOStream::close() { open = false; }
P<IURI> CBufferedIOStream::getURI() { return nullptr; }
bool CBufferedIOStream::isEndOfStream() { return !open; }
void CBufferedIOStream::flush() {}

int32_t CBufferedIOStream::consume(uint8_t* destination, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    int32_t done = 0;
    while (done < n && !queue.empty()) {
        IMemoryBlock& front = *queue.front();
        const int32_t k = std::min(n - done, front.getSize() - frontOffset);
        if (destination)
            std::memcpy(destination + done, front.getData() + frontOffset, static_cast<size_t>(k));
        frontOffset += k;
        if (frontOffset >= front.getSize()) {
            queue.pop_front();
            frontOffset = 0;
        }
        available -= k;
        done += k;
    }
    return done;
}

void CBufferedIOStream::readFully(void* destination, int32_t n) {
    if (consume(static_cast<uint8_t*>(destination), n) != n)
        throw CEndOfStreamError();
}

int32_t CBufferedIOStream::read(void* destination, int32_t n) {
    return consume(static_cast<uint8_t*>(destination), n);
}

int32_t CBufferedIOStream::readSome(void* destination, int32_t n) {
    return read(destination, n);
}

void CBufferedIOStream::skipFully(int32_t n) {
    if (consume(nullptr, n) != n)
        throw CEndOfStreamError();
}

int32_t CBufferedIOStream::skip(int32_t n) {
    return consume(nullptr, n);
}

int32_t CBufferedIOStream::skipSome(int32_t n) {
    return skip(n);
}

void CBufferedIOStream::writeFully(const void* source, int32_t n) {
    if (n < 0)
        throw CInvalidArgError(String("n"), String());
    if (n == 0)
        return;
    P<IMemoryBlock> block = memoryManager->createMemoryBlock(n);
    std::memcpy(block->getData(), source, static_cast<size_t>(n));
    queue.push_back(std::move(block));
    available += n;
}

int32_t CBufferedIOStream::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n;
}

void CBufferedIOStream::appendBlock(const P<IMemoryBlock>& block) {
    if (!block || block->getSize() == 0)
        return;
    queue.push_back(block);
    available += block->getSize();
}

void CBufferedIOStream::clear() {
    queue.clear();
    available = 0;
    frontOffset = 0;
}

}  // namespace zimra
