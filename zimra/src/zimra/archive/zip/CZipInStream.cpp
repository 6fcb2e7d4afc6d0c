// An open zip entry: inflated reads through minizip, with length and CRC checked at the end.
#include "zimra/archive/zip/CZipInStream.h"

#include <minizip/unzip.h>

#include <algorithm>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CStreamClosedError.h"
#include "zimra/archive/CArchiveException.h"

namespace zimra::archive::zip {

CZipInStream::CZipInStream(const P<CZipReader>& reader, const P<CZipFileObject>& entry)
    : reader(reader), entry(entry), number(++reader->openedStreams) {
    auto file = static_cast<unzFile>(reader->archive);
    if (!file || unzSetOffset64(file, static_cast<ZPOS64_T>(entry->getOffset())) != UNZ_OK)
        throw CArchiveException(String("Error locating file in zip archive"));
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        throw CArchiveException(String("Error locating file in zip archive"));
    // Encrypted data would inflate to garbage without a password.
    if ((info.flag & 1) != 0 || unzOpenCurrentFile(file) != UNZ_OK)
        throw CArchiveException(String("Error creating stream from entry"));
    open = true;
}

CZipInStream::~CZipInStream() {
    if (open && !finished && number == reader->openedStreams)
        unzCloseCurrentFile(static_cast<unzFile>(reader->archive));
}

void CZipInStream::checkCurrent() const {
    if (!open || number != reader->openedStreams)
        throw CStreamClosedError();
}

void CZipInStream::fail(const char* what) const {
    throw CArchiveException(String(what) + String(" '") + entry->getStoredName() + String("' of '") +
                            reader->getSourceText() + String("'"));
}

int64_t CZipInStream::getSize() { return entry->getSize(); }

bool CZipInStream::isClosed() { return !open || number != reader->openedStreams; }

int64_t CZipInStream::getCompressedSize() { return entry->getCompressedSize(); }

P<IURI> CZipInStream::getURI() { return entry->getURI(); }

void CZipInStream::finish() {
    if (finished)
        return;
    finished = true;
    const int status = unzCloseCurrentFile(static_cast<unzFile>(reader->archive));
    if (status == UNZ_CRCERROR)
        fail("CRC error in zip entry");
    if (delivered != entry->getSize())
        fail("Zip entry shorter than its directory record");
    if (status != UNZ_OK)
        fail("Error closing zip stream");
}

int32_t CZipInStream::read(void* destination, int32_t n) {
    checkCurrent();
    if (n <= 0 || finished)
        return 0;
    const int got = unzReadCurrentFile(static_cast<unzFile>(reader->archive), destination, static_cast<unsigned>(n));
    if (got < 0)
        fail("Error reading zip entry");
    if (got == 0) {
        finish();
        return 0;
    }
    delivered += got;
    // The directory's length is all minizip hands out: at that point the CRC can be checked.
    if (delivered >= entry->getSize())
        finish();
    return got;
}

int32_t CZipInStream::readSome(void* destination, int32_t n) { return read(destination, n); }

void CZipInStream::readFully(void* destination, int32_t n) {
    int32_t done = 0;
    while (done < n) {
        const int32_t got = read(static_cast<char*>(destination) + done, n - done);
        if (got <= 0)
            throw CEndOfStreamError();
        done += got;
    }
}

int32_t CZipInStream::skip(int32_t n) {
    char buffer[16384];
    int32_t done = 0;
    while (done < n) {
        const int32_t got = read(buffer, std::min<int32_t>(n - done, sizeof buffer));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int32_t CZipInStream::skipSome(int32_t n) { return skip(n); }

void CZipInStream::skipFully(int32_t n) {
    if (skip(n) < n)
        throw CEndOfStreamError();
}

bool CZipInStream::isEndOfStream() { return finished || isClosed(); }

void CZipInStream::close() {
    if (!open)
        return;
    const bool current = number == reader->openedStreams;
    open = false;
    if (current && !finished) {
        finished = true;
        if (unzCloseCurrentFile(static_cast<unzFile>(reader->archive)) != UNZ_OK)
            throw CArchiveException(String("Error closing zip stream"));
    }
}

}  // namespace zimra::archive::zip
