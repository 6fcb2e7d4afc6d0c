// Makes any input stream resettable: bytes read after the first marker are kept in a temporary cache file.
#include "zimra/CResetableInStreamEmulator.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "MessageText.h"
#include "zimra/CException.h"
#include "zimra/CFileError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CScopedLock.h"
#include "zimra/CSingleFileSwapStorageManager.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IMutexFactory.h"

namespace zimra {

namespace {

constexpr int32_t kSkipBufferSize = 1024;

P<CURI> uriOf(const std::string& path) {
    return create<CURI>(String("file"), detail::stringOfUtf8(path), String(u""), String(), String(), String(),
                        String());
}

// A new, empty file of a unique name in the user's cache folder (the temporary files' home), made so that
// no existing file or link is ever taken over.
std::string createTempFile() {
    const std::string folder = CSingleFileSwapStorageManager::defaultFolder();
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            break;
    }
    for (int attempt = 0;; ++attempt) {
        uint32_t number = 0;
        if (::getrandom(&number, sizeof number, 0) != static_cast<ssize_t>(sizeof number))
            number = static_cast<uint32_t>(::getpid()) * 2654435761u + static_cast<uint32_t>(attempt);
        char name[16];
        std::snprintf(name, sizeof name, "%08X", number);
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST || attempt >= 100) {
            const std::string message = std::string("Could not create a temporary file in '%URI%': ") + std::strerror(errno);
            P<CURI> uri = uriOf(folder);
            throw CFileError(detail::stringOfUtf8(message), uri.get());
        }
    }
}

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
    return cache ? cachePath : std::string();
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
    const std::string path = createTempFile();
    P<CURI> uri = uriOf(path);
    try {
        cache = streams->createResetableIOStream(*uri, IStreamFactory::kShareExclusive, IStreamFactory::kCreateAlways,
                                                 false);
    } catch (const CException&) {
        ::unlink(path.c_str());
        throw;
    }
    cachePath = path;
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
    ::unlink(cachePath.c_str());
    cachePath.clear();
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
