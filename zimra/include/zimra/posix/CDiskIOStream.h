// The unbuffered read-write stream over one local file: every read, write and seek is one kernel call.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/ISeekableIOStream.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/ISeekableStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra::posix {

// Opens the file of a "file" URI (any case) or of a URI without a scheme; the decoded path is the POSIX
// path. A URI that names another host is not a local file and is refused like a missing one.
//
// Sharing is advisory (flock), so it keeps out the framework's own streams, in this and in other
// processes, but not programs that take no locks:
//   shareNone                        exclusive lock: no other stream may hold the file;
//   shareRead, while writing         exclusive lock: no other writer, no reader that shares only reading;
//   shareRead, reading only          shared lock: other such readers may come, writers that share only
//                                    reading may not;
//   shareReadWrite, writing          shared lock: only exclusive holders are kept out;
//   shareReadWrite, reading only     no lock: such a reader disturbs nobody and nobody keeps it out, not
//                                    even an exclusive holder.
// A writing open that does not share writing waits up to 12 x 250 ms for another holder to let go; every
// other open that finds the file held fails at once with CFileError.
//
// Failures name the file: a missing file or folder gives CFileNotFoundError; missing rights, a read-only
// file system or a folder in place of the file give CFileAccessDeniedError; every other open failure a
// CFileError, and failing I/O (a full disk included) a CStreamError, each saying what the system
// reported. The stream stays open after an I/O error.
//
// The position is the descriptor's own: threads sharing a stream share it. Each operation runs under the
// stream's own re-entrant mutex.
class CDiskIOStream : public CObject,
                      public virtual ISeekableStream,
                      public virtual ISeekableInStream,
                      public virtual ISeekableOutStream,
                      public virtual ISeekableIOStream {
public:
    enum ShareMode : int32_t { shareNone = 0, shareRead = 1, shareReadWrite = 2 };
    enum OpenMode : int32_t { openExisting = 1, createAlways = 2, openAlways = 3 };
    enum Access : int32_t { accessRead = 1, accessWrite = 2 };

    class IMarker : public virtual IStreamMarker {
    public:
        virtual int64_t getPosition() = 0;
    };

    // A plain position: it keeps no reference to its stream, and any disk stream accepts it.
    class CMarker : public CObject, public virtual IMarker {
    public:
        explicit CMarker(int64_t position) : position(position) {}
        void dispose() override {}
        int64_t getPosition() override { return position; }

    private:
        const int64_t position;
    };

    // access is accessRead, accessWrite or both. createAlways truncates an existing file, openAlways
    // creates a missing one empty; either way the stream starts at position 0. With deleteOnClose the
    // file's name is removed when the stream closes (unless the name meanwhile stands for another file).
    // An unknown share mode, open mode or access throws CInvalidArgError before the file is touched.
    CDiskIOStream(const IURI& uri, int32_t shareMode, int32_t openMode, int32_t access, bool deleteOnClose);
    ~CDiskIOStream() override;
    CDiskIOStream(const CDiskIOStream&) = delete;
    CDiskIOStream& operator=(const CDiskIOStream&) = delete;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    // Reports a failure the system gives on closing; the stream is closed all the same.
    void close() override;
    P<IURI> getURI() override;

    // Reads until n bytes are there or the file ends; short, it throws CEndOfStreamError having consumed
    // what there was.
    void readFully(void* destination, int32_t n) override;
    // One kernel read: up to n bytes, 0 at the end.
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    // Moves on by n without looking at the end: past it, reads give 0 and writes extend the file.
    void skipFully(int32_t n) override;
    // Moves on by n, but not beyond the end; the count moved (0 at or past the end).
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    // Writes all n bytes or throws; a disk that fills up half way is an error, never a short success.
    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    // Hands the written bytes to the device (fsync).
    void flush() override;

    P<IStreamMarker> createMarker() override;
    // A null marker throws CInvalidArgError, one of another stream class CCastError.
    void reset(const P<IStreamMarker>& marker) override;

    // Positions past the end are allowed; negative ones throw CStreamError.
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    // The descriptor of an open stream, else CStreamClosedError.
    int openDescriptor() const;
    int64_t seekTo(int64_t offset, int whence, const char* operation);
    [[noreturn]] void throwIOError(const char* operation, int error) const;
    // Removes the file's name when it still stands for the open file.
    void unlinkOwnFile() const;

    int fd = -1;
    P<IMutex> mutex;
    P<IURI> uri;
    bool deleteOnClose = false;
    // The file's local path, kept for deleteOnClose.
    std::string path;
};

}  // namespace zimra::posix
