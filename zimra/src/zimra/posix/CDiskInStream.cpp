// The read-only disk stream: each operation is the inner read-write stream's.
#include "zimra/posix/CDiskInStream.h"

namespace zimra::posix {

CDiskInStream::CDiskInStream(const IURI& uri, int32_t shareMode)
    : inner(uri, shareMode, CDiskIOStream::openExisting, CDiskIOStream::accessRead, false) {}

int64_t CDiskInStream::getPosition() { return inner.getPosition(); }
int64_t CDiskInStream::getSize() { return inner.getSize(); }
bool CDiskInStream::isClosed() { return inner.isClosed(); }
void CDiskInStream::close() { inner.close(); }
P<IURI> CDiskInStream::getURI() { return inner.getURI(); }

void CDiskInStream::readFully(void* destination, int32_t n) { inner.readFully(destination, n); }
int32_t CDiskInStream::read(void* destination, int32_t n) { return inner.read(destination, n); }
int32_t CDiskInStream::readSome(void* destination, int32_t n) { return inner.readSome(destination, n); }
void CDiskInStream::skipFully(int32_t n) { inner.skipFully(n); }
int32_t CDiskInStream::skip(int32_t n) { return inner.skip(n); }
int32_t CDiskInStream::skipSome(int32_t n) { return inner.skipSome(n); }
bool CDiskInStream::isEndOfStream() { return inner.isEndOfStream(); }

P<IStreamMarker> CDiskInStream::createMarker() { return inner.createMarker(); }
void CDiskInStream::reset(const P<IStreamMarker>& marker) { inner.reset(marker); }
void CDiskInStream::seek(int64_t position) { inner.seek(position); }
void CDiskInStream::seekFromEnd(int64_t offset) { inner.seekFromEnd(offset); }
void CDiskInStream::seekRelative(int64_t offset) { inner.seekRelative(offset); }

}  // namespace zimra::posix
