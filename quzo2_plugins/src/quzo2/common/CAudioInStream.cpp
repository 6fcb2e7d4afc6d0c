// The audio source as a byte stream.
#include "quzo2/common/CAudioInStream.h"

#include <cmath>
#include <exception>

#include "quzo2/common/FormatSupport.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CScopedLock.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace quzo2::common {

CAudioInStream::CAudioInStream(const zimra::P<audio::IQUZOContextAudio>& context, const zimra::P<IAudioSource>& source)
    : lock(zimra::createMutex()),
      source(source),
      buffer(context && context->getMemoryManager() ? zimra::create<zimra::CBufferedIOStream>(context->getMemoryManager())
                                                    : zimra::create<zimra::CBufferedIOStream>()),
      context(context) {}

CAudioInStream::~CAudioInStream() {
    try {
        if (source && source->isOpened()) source->close();
    } catch (const std::exception&) {
    }
}

int64_t CAudioInStream::getPosition() { return int64_t(position); }

int64_t CAudioInStream::getSize() {
    const int64_t frame = int64_t(source->getChannelCount()) * source->getBytesPerSample();
    const double duration = source->getDuration();
    if (frame <= 0 || !(duration > 0)) return 0;
    const int64_t bytes = static_cast<int64_t>(double(source->getSampleRate()) * duration * double(frame));
    return bytes / frame * frame;
}

bool CAudioInStream::isClosed() { return !source->isOpened(); }

void CAudioInStream::close() {
    zimra::CScopedLock locked(lock);
    source->close();
}

zimra::P<zimra::IURI> CAudioInStream::getURI() { return source->getURI(); }

int32_t CAudioInStream::readLax(void* destination, int32_t n) {
    zimra::CScopedLock locked(lock);
    int misses = 0;
    while (buffer->getSize() < n) {
        if (source->isEOF()) break;
        if (misses >= 10) return -1;
        zimra::P<audio::IAudioChunk> chunk = source->getNextAudioChunk();
        if (!chunk) {
            if (source->isEOF()) break;
            ++misses;
            logFormat(*context, ILogManager::kError,
                      formatMessage("quzo2::CAudioInStream: error in 'readLax'. Source returned NULL for getAudioChunk (%s)",
                                    source->getURI()->toString()));
            continue;
        }
        if (chunk->getSize() > 0) buffer->writeFully(chunk->getData(), chunk->getSize());
    }
    const int32_t got = buffer->read(destination, n);
    const int32_t count = got < 0 ? 0 : got;
    position += uint64_t(count);
    return count;
}

int32_t CAudioInStream::read(void* destination, int32_t n) { return readLax(destination, n); }

int32_t CAudioInStream::readSome(void* destination, int32_t n) { return readLax(destination, n); }

void CAudioInStream::readFully(void* destination, int32_t n) {
    if (readLax(destination, n) != n) throw zimra::CEndOfStreamError();
}

int32_t CAudioInStream::skip(int32_t n) {
    if (n <= 0) return 0;
    zimra::P<zimra::IMemoryBlock> scratch = context->getMemoryManager()->createMemoryBlock(n);
    return readLax(scratch->getData(), n);
}

int32_t CAudioInStream::skipSome(int32_t n) { return skip(n); }

void CAudioInStream::skipFully(int32_t n) {
    if (skip(n) != n) throw zimra::CEndOfStreamError();
}

bool CAudioInStream::isEndOfStream() {
    zimra::CScopedLock locked(lock);
    return buffer->getSize() == 0 && source->isEOF();
}

}  // namespace quzo2::common
