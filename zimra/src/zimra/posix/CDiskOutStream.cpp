// The write-only disk stream: each operation is the inner read-write stream's.
#include "zimra/posix/CDiskOutStream.h"

namespace zimra::posix {

CDiskOutStream::CDiskOutStream(const IURI& uri, int32_t shareMode, int32_t openMode, bool deleteOnClose)
    : inner(uri, shareMode, openMode, CDiskIOStream::accessWrite, deleteOnClose) {}

int64_t CDiskOutStream::getPosition() { return inner.getPosition(); }
int64_t CDiskOutStream::getSize() { return inner.getSize(); }
bool CDiskOutStream::isClosed() { return inner.isClosed(); }
void CDiskOutStream::close() { inner.close(); }
P<IURI> CDiskOutStream::getURI() { return inner.getURI(); }

void CDiskOutStream::writeFully(const void* source, int32_t n) { inner.writeFully(source, n); }
int32_t CDiskOutStream::write(const void* source, int32_t n) { return inner.write(source, n); }
void CDiskOutStream::flush() { inner.flush(); }

P<IStreamMarker> CDiskOutStream::createMarker() { return inner.createMarker(); }
void CDiskOutStream::reset(const P<IStreamMarker>& marker) { inner.reset(marker); }
void CDiskOutStream::seek(int64_t position) { inner.seek(position); }
void CDiskOutStream::seekFromEnd(int64_t offset) { inner.seekFromEnd(offset); }
void CDiskOutStream::seekRelative(int64_t offset) { inner.seekRelative(offset); }

}  // namespace zimra::posix
