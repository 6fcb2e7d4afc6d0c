// Writing typed values in the framework's binary serialisation format.
#pragma once

#include <cstdint>

#include "zimra/IOutStream.h"
#include "zimra/ISerializable.h"
#include "zimra/IURI.h"
#include "zimra/String.h"

namespace zimra {

// Values are written little-endian, unpadded and untagged (see IDataInStream).
class IDataOutStream : public virtual IOutStream {
public:
    virtual void writeUInt8(uint8_t value) = 0;
    virtual void writeUInt16(uint16_t value) = 0;
    virtual void writeUInt32(uint32_t value) = 0;
    virtual void writeUInt64(uint64_t value) = 0;
    virtual void writeInt8(int8_t value) = 0;
    virtual void writeInt16(int16_t value) = 0;
    virtual void writeInt32(int32_t value) = 0;
    virtual void writeInt64(int64_t value) = 0;
    virtual void writeUInt(unsigned value) = 0;
    virtual void writeInt(int value) = 0;
    virtual void writeString(const String& text) = 0;
    virtual void writeWideString(const String& text) = 0;
    virtual void writeFloat(float value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    // A null flag, the object's own fields and the check value 123456; a null object is the flag alone.
    virtual void writeObject(const ISerializable* object) = 0;
    // A null flag and the URI's full text as UTF-8; a null URI is the flag alone.
    virtual void writeURI(const IURI* uri) = 0;
};

}  // namespace zimra
