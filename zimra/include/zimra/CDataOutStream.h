// Writes typed values and objects to any framework output stream.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IResetableOutStream.h"
#include "zimra/ISeekableDataOutStream.h"
#include "zimra/ISeekableOutStream.h"

namespace zimra {

// Byte-level operations go to the wrapped stream unchanged.
class CDataOutStream : public CObject, public virtual ISeekableDataOutStream {
public:
    explicit CDataOutStream(const P<IOutStream>& stream);
    ~CDataOutStream() override;

    // Refuses the seekable and resettable interfaces the wrapped stream does not offer.
    bool queryCast(const std::type_info& target, IBase*& delegate, CastListNode*& aggregates) const override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override;

    // CMethodNotImplementedError when the wrapped stream cannot reset or seek.
    P<IStreamMarker> createMarker() override;
    void reset(const P<IStreamMarker>& marker) override;
    void seek(int64_t position) override;
    void seekFromEnd(int64_t offset) override;
    void seekRelative(int64_t offset) override;

    void writeUInt8(uint8_t value) override;
    void writeUInt16(uint16_t value) override;
    void writeUInt32(uint32_t value) override;
    void writeUInt64(uint64_t value) override;
    void writeInt8(int8_t value) override;
    void writeInt16(int16_t value) override;
    void writeInt32(int32_t value) override;
    void writeInt64(int64_t value) override;
    void writeUInt(unsigned value) override;
    void writeInt(int value) override;
    void writeString(const String& text) override;
    void writeWideString(const String& text) override;
    void writeFloat(float value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeObject(const ISerializable* object) override;
    void writeURI(const IURI* uri) override;

private:
    IOutStream& target() const;
    IResetableOutStream& resetable() const;
    ISeekableOutStream& seekable() const;

    P<IOutStream> stream;
    P<ISeekableOutStream> seekableStream;
    P<IResetableOutStream> resetableStream;
};

}  // namespace zimra
