// Reads typed values and objects from any framework input stream.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IResetableInStream.h"
#include "zimra/ISeekableDataInStream.h"
#include "zimra/ISeekableInStream.h"

namespace zimra {

// Byte-level operations go to the wrapped stream unchanged. Counts and lengths read from the data are
// trusted only as far as bytes really arrive: a damaged count fails with CEndOfStreamError (or a
// CStreamError when it is negative) instead of allocating what it claims.
class CDataInStream : public CObject, public virtual ISeekableDataInStream {
public:
    explicit CDataInStream(const P<IInStream>& stream);
    ~CDataInStream() override;

    // Refuses the seekable and resettable interfaces the wrapped stream does not offer.
    bool queryCast(const std::type_info& target, IBase*& delegate, CastListNode*& aggregates) const override;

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

    // CMethodNotImplementedError when the wrapped stream cannot reset or seek.
    P<IStreamMarker> createMarker() override;
    void reset(const P<IStreamMarker>& marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    uint8_t readUInt8() override;
    uint16_t readUInt16() override;
    uint32_t readUInt32() override;
    uint64_t readUInt64() override;
    int8_t readInt8() override;
    int16_t readInt16() override;
    int32_t readInt32() override;
    int64_t readInt64() override;
    double readDouble() override;
    float readFloat() override;
    bool readBool() override;
    unsigned readUInt() override;
    int readInt() override;
    String readString() override;
    String readWideString() override;
    String readStringOrEmpty() override;
    // CException "Error in object serialization.. write/read differ?" when the check value behind the
    // object's fields is wrong.
    P<ISerializable> readObject(ISerializable* target) override;
    P<IURI> readURI() override;

private:
    IInStream& source() const;
    IResetableInStream& resetable() const;
    ISeekableInStream& seekable() const;
    String readUtf8Text(int32_t byteCount);

    P<IInStream> stream;
    P<ISeekableInStream> seekableStream;
    P<IResetableInStream> resetableStream;
};

}  // namespace zimra
