// Makes any input stream resettable: bytes read after the first marker are kept in a temporary cache file.
#include "zimra/CResetableInStreamEmulator.h"

#include <algorithm>

#include "MessageText.h"
#include "zimra/CException.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IPathes.h"
#include "zimra/ISystem.h"

namespace zimra {

namespace {

constexpr int32_t kSkipBufferSize = 1024;

}  // namespace

CResetableInStreamEmulator::CMarker::CMarker(CResetableInStreamEmulator* emulator, int64_t position,
                                             const P<IStreamMarker>& cacheMarker)
    : emulator(emulator), position(position), cacheMarker(cacheMarker) {}

CResetableInStreamEmulator::CMarker::~CMarker() {
    dispose();
}

void CResetableInStreamEmulator::CMarker::detach() {
    if (cacheMarker) {
        cacheMarker->dispose();
        cacheMarker.reset();
    }
    emulator = nullptr;
}

void CResetableInStreamEmulator::CMarker::dispose() {
    CResetableInStreamEmulator* owner = emulator;
    if (!owner) {
        detach();
        return;
    }
    CScopedLock held(owner->mutex);
    detach();
    owner->removeMarker(this);
}

CResetableInStreamEmulator::CResetableInStreamEmulator(const P<IInStream>& source, const P<IStreamManager>& streams)
    : mutex(createMutex()),
      source(source),
      position(source->getPosition()),
      streams(streams ? streams : get<IStreamManager>()),
      skipBuffer(std::make_unique<uint8_t[]>(kSkipBufferSize)) {}

CResetableInStreamEmulator::~CResetableInStreamEmulator() {
    CScopedLock held(mutex);
    while (!markers.empty()) {
        CMarker* marker = markers.back();
        markers.pop_back();
        marker->detach();
    }
    dropCache();
}

int64_t CResetableInStreamEmulator::getPosition() {
    CScopedLock held(mutex);
    return position;
}

int64_t CResetableInStreamEmulator::getSize() {
    CScopedLock held(mutex);
    return source->getSize();
}

bool CResetableInStreamEmulator::isClosed() {
    CScopedLock held(mutex);
    return source->isClosed();
}

void CResetableInStreamEmulator::close() {
    CScopedLock held(mutex);
    source->close();
    dropCache();
}

P<IURI> CResetableInStreamEmulator::getURI() {
    CScopedLock held(mutex);
    return source->getURI();
}

std::string CResetableInStreamEmulator::getCachePath() {
    CScopedLock held(mutex);
    return cache ? detail::utf8Of(get<IPathes>()->uriToPath(*cacheURI, false)) : std::string();
}

int32_t CResetableInStreamEmulator::readFrom(void* destination, int32_t n, ReadKind kind) {
    CScopedLock held(mutex);
    auto* out = static_cast<uint8_t*>(destination);
    const int64_t cached = cache ? cacheEnd - position : 0;
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(n, cached));
    if (k > 0) {
        cache->readFully(out, k);
        out += k;
        n -= k;
        position += k;
    }
    int32_t got = 0;
    if (n > 0) {
        switch (kind) {
        case ReadKind::fully:
            source->readFully(out, n);
            got = n;
            break;
        case ReadKind::counted:
            got = source->read(out, n);
            break;
        case ReadKind::some:
            got = source->readSome(out, n);
            break;
        }
        if (cache && got > 0) {
            cache->writeFully(out, got);
            cacheEnd += got;
        }
        position += got;
    }
    return k + got;
}

void CResetableInStreamEmulator::readFully(void* destination, int32_t n) {
    readFrom(destination, n, ReadKind::fully);
}

int32_t CResetableInStreamEmulator::read(void* destination, int32_t n) {
    return readFrom(destination, n, ReadKind::counted);
}

int32_t CResetableInStreamEmulator::readSome(void* destination, int32_t n) {
    return readFrom(destination, n, ReadKind::some);
}

int32_t CResetableInStreamEmulator::skipFrom(int32_t n, ReadKind kind) {
    CScopedLock held(mutex);
    const int64_t cached = cache ? cacheEnd - position : 0;
    const int32_t k = static_cast<int32_t>(std::min<int64_t>(n, cached));
    if (k > 0) {
        cache->skipFully(k);
        position += k;
        n -= k;
    }
    int32_t skipped = 0;
    if (n > 0 && cache) {
        // Skipped bytes must reach the cache too, or a reset would replay a hole.
        while (n > 0) {
            const int32_t step = std::min(n, kSkipBufferSize);
            int32_t got = step;
            if (kind == ReadKind::fully)
                source->readFully(skipBuffer.get(), step);
            else if (kind == ReadKind::counted)
                got = source->read(skipBuffer.get(), step);
            else
                got = source->readSome(skipBuffer.get(), step);
            if (got > 0) {
                cache->writeFully(skipBuffer.get(), got);
                cacheEnd += got;
                position += got;
                skipped += got;
                n -= got;
            }
            if (got < step)
                break;
        }
    } else if (n > 0) {
        if (kind == ReadKind::fully) {
            source->skipFully(n);
            skipped = n;
        } else if (kind == ReadKind::counted) {
            skipped = source->skip(n);
        } else {
            skipped = source->skipSome(n);
        }
        position += skipped;
    }
    return k + skipped;
}

void CResetableInStreamEmulator::skipFully(int32_t n) {
    skipFrom(n, ReadKind::fully);
}

int32_t CResetableInStreamEmulator::skip(int32_t n) {
    return skipFrom(n, ReadKind::counted);
}

int32_t CResetableInStreamEmulator::skipSome(int32_t n) {
    return skipFrom(n, ReadKind::some);
}

bool CResetableInStreamEmulator::isEndOfStream() {
    if (cache && cacheEnd > position)
        return false;
    return source->isEndOfStream();
}

void CResetableInStreamEmulator::startCache() {
    P<ISystem> system = get<ISystem>();
    P<CURI> uri = system->createTempFile(String(u""), String(u""));
    try {
        cache = streams->createResetableIOStream(*uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                                 false);
    } catch (const CException&) {
        system->deleteFile(*uri);
        throw;
    }
    cacheURI = uri;
    cacheEnd = position;
}

void CResetableInStreamEmulator::dropCache() {
    if (!cache)
        return;
    // Markers that outlive the cache must not reset a later cache to their positions.
    for (CMarker* marker : markers) {
        if (marker->cacheMarker) {
            marker->cacheMarker->dispose();
            marker->cacheMarker.reset();
        }
    }
    try {
        cache->close();
    } catch (const CException&) {
        // The file goes anyway; nothing in it is needed any more.
    }
    cache.reset();
    get<ISystem>()->deleteFile(*cacheURI);
    cacheURI.reset();
}

P<IStreamMarker> CResetableInStreamEmulator::createMarker() {
    CScopedLock held(mutex);
    if (!cache)
        startCache();
    P<CMarker> marker = create<CMarker>(this, position, cache->createMarker());
    markers.push_back(marker.get());
    return marker;
}

void CResetableInStreamEmulator::reset(const P<IStreamMarker>& marker) {
    CScopedLock held(mutex);
    IMarker* own = checkedCast<IMarker>(marker.get());
    auto* ours = dynamic_cast<CMarker*>(own);
    if (!own || !ours || ours->emulator != this || !ours->cacheMarker || !cache)
        throw CInvalidArgError(String("marker"), String("CResetableInStreamEmulator::reset"), this);
    cache->reset(ours->cacheMarker);
    position = ours->position;
}

void CResetableInStreamEmulator::removeMarker(CMarker* marker) {
    auto found = std::find(markers.begin(), markers.end(), marker);
    if (found == markers.end())
        return;
    markers.erase(found);
    if (markers.empty())
        dropCache();
}

}  // namespace zimra
