// The read-only disk stream: the input half of a disk stream opened for reading an existing file.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/ISeekableStream.h"
#include "zimra/IURI.h"
#include "zimra/posix/CDiskIOStream.h"

namespace zimra::posix {

// Opens with openExisting and accessRead; opening and every operation behave as in CDiskIOStream.
class CDiskInStream : public CObject, public virtual ISeekableStream, public virtual ISeekableInStream {
public:
    CDiskInStream(const IURI& uri, int32_t shareMode);

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    P<IStreamMarker> createMarker() override;
    void reset(const P<IStreamMarker>& marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

private:
    CDiskIOStream inner;
};

}  // namespace zimra::posix
