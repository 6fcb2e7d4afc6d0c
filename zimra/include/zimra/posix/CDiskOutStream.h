// The write-only disk stream: the output half of a disk stream opened for writing.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ISeekableOutStream.h"
#include "zimra/ISeekableStream.h"
#include "zimra/IURI.h"
#include "zimra/posix/CDiskIOStream.h"

namespace zimra::posix {

// Opens with accessWrite; there is no append mode: openAlways starts at position 0 too. Opening and every
// operation behave as in CDiskIOStream.
class CDiskOutStream : public CObject, public virtual ISeekableStream, public virtual ISeekableOutStream {
public:
    CDiskOutStream(const IURI& uri, int32_t shareMode, int32_t openMode, bool deleteOnClose);

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override;

    P<IStreamMarker> createMarker() override;
    void reset(const P<IStreamMarker>& marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    CDiskIOStream inner;
};

}  // namespace zimra::posix
