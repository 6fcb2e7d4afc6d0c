// Reading typed values in the framework's binary serialisation format.
#pragma once

#include <cstdint>

#include "zimra/IInStream.h"
#include "zimra/ISerializable.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra {

// Values are little-endian, unpadded and untagged: the reader calls the reads in the writer's order. A read
// past the end of the data throws CEndOfStreamError.
class IDataInStream : public virtual IInStream {
public:
    virtual uint8_t readUInt8() = 0;
    virtual uint16_t readUInt16() = 0;
    virtual uint32_t readUInt32() = 0;
    virtual uint64_t readUInt64() = 0;
    virtual int8_t readInt8() = 0;
    virtual int16_t readInt16() = 0;
    virtual int32_t readInt32() = 0;
    virtual int64_t readInt64() = 0;
    virtual double readDouble() = 0;
    virtual float readFloat() = 0;
    // Any byte but 0 is true.
    virtual bool readBool() = 0;
    virtual unsigned readUInt() = 0;
    virtual int readInt() = 0;
    // A 32-bit byte count and that many bytes of UTF-8.
    virtual String readString() = 0;
    // A 32-bit count of UTF-16 code units and twice as many bytes of UTF-16LE.
    virtual String readWideString() = 0;
    // As readString, but the empty text when the data ends before the count.
    virtual String readStringOrEmpty() = 0;
    // Null when the stream holds the null object, else `target` filled by its deserialize.
    virtual P<ISerializable> readObject(ISerializable* target) = 0;
    // Null when the stream holds the null URI, else a new URI parsed from its UTF-8 text.
    virtual P<IURI> readURI() = 0;
};

}  // namespace zimra
