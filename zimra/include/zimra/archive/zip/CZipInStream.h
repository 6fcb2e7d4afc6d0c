// The content of one zip entry, inflated as it is read.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/archive/IArchiveInStream.h"
#include "zimra/archive/zip/CZipFileObject.h"
#include "zimra/archive/zip/CZipReader.h"

namespace zimra::archive::zip {

// Keeps its reader alive. When the entry has been read to its end, its length and CRC-32 are checked:
// data that does not match what the directory declares fails with CArchiveException instead of ending as
// if it were whole. Opening another entry of the same reader closes this stream (CStreamClosedError).
class CZipInStream : public CObject, public virtual IArchiveInStream {
public:
    // CArchiveException "Error locating file in zip archive" or "Error creating stream from entry".
    CZipInStream(const P<CZipReader>& reader, const P<CZipFileObject>& entry);
    ~CZipInStream() override;
    CZipInStream(const CZipInStream&) = delete;
    CZipInStream& operator=(const CZipInStream&) = delete;

    int64_t getPosition() override { return delivered; }
    int64_t getSize() override;
    bool isClosed() override;
    // CArchiveException "Error closing zip stream" when minizip reports a failure.
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    int64_t getCompressedSize() override;

private:
    void checkCurrent() const;
    // Closes minizip's current file at the end of the data and checks length and CRC.
    void finish();
    [[noreturn]] void fail(const char* what) const;

    P<CZipReader> reader;
    P<CZipFileObject> entry;
    uint64_t number;
    int64_t delivered = 0;
    bool open = false;
    bool finished = false;
};

}  // namespace zimra::archive::zip
