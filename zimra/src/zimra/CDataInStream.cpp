// Typed reads of the binary serialisation format over any input stream.
#include "zimra/CDataInStream.h"

#include <bit>
#include <cstring>

#include "CountedRead.h"
#include "LittleEndian.h"
#include "zimra/CException.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/CURI.h"
#include "zimra/CStreamError.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

constexpr uint32_t kObjectCheckValue = 123456;

template <class T>
T readLittleEndian(IInStream& in) {
    uint8_t bytes[sizeof(T)];
    in.readFully(bytes, sizeof(T));
    return detail::loadLittleEndian<T>(bytes);
}

[[noreturn]] void throwBadLength() {
    throw CStreamError(String("Invalid length of a text in the data stream."));
}

}  // namespace

CDataInStream::CDataInStream(const P<IInStream>& wrapped)
    : stream(wrapped),
      seekableStream(cast<ISeekableInStream>(static_cast<IBase*>(wrapped.get()))),
      resetableStream(cast<IResetableInStream>(static_cast<IBase*>(wrapped.get()))) {}

CDataInStream::~CDataInStream() = default;

bool CDataInStream::queryCast(const std::type_info& target, IBase*&, CastListNode*&) const {
    if (!seekableStream && (target == typeid(ISeekableInStream) || target == typeid(ISeekableDataInStream)))
        return false;
    if (resetableStream)
        return true;
    return target != typeid(IResetableInStream) && target != typeid(IResetableDataInStream);
}

IInStream& CDataInStream::source() const {
    if (!stream)
        throw CInvalidObjectStateError("no stream to read from", this);
    return *stream;
}

IResetableInStream& CDataInStream::resetable() const {
    if (!resetableStream)
        throw CMethodNotImplementedError(String(""), this);
    return *resetableStream;
}

ISeekableInStream& CDataInStream::seekable() const {
    if (!seekableStream)
        throw CMethodNotImplementedError(String(""), this);
    return *seekableStream;
}

int64_t CDataInStream::getPosition() { return source().getPosition(); }
int64_t CDataInStream::getSize() { return source().getSize(); }
bool CDataInStream::isClosed() { return source().isClosed(); }
void CDataInStream::close() { source().close(); }
P<IURI> CDataInStream::getURI() { return source().getURI(); }

void CDataInStream::readFully(void* destination, int32_t n) { source().readFully(destination, n); }
int32_t CDataInStream::read(void* destination, int32_t n) { return source().read(destination, n); }
int32_t CDataInStream::readSome(void* destination, int32_t n) { return source().readSome(destination, n); }
void CDataInStream::skipFully(int32_t n) { source().skipFully(n); }
int32_t CDataInStream::skip(int32_t n) { return source().skip(n); }
int32_t CDataInStream::skipSome(int32_t n) { return source().skipSome(n); }
bool CDataInStream::isEndOfStream() { return source().isEndOfStream(); }

P<IStreamMarker> CDataInStream::createMarker() { return resetable().createMarker(); }
void CDataInStream::reset(const P<IStreamMarker>& marker) { resetable().reset(marker); }
void CDataInStream::seek(int64_t position) { seekable().seek(position); }
void CDataInStream::seekFromEnd(int64_t offset) { seekable().seekFromEnd(offset); }
void CDataInStream::seekRelative(int64_t offset) { seekable().seekRelative(offset); }

uint8_t CDataInStream::readUInt8() { return readLittleEndian<uint8_t>(source()); }
uint16_t CDataInStream::readUInt16() { return readLittleEndian<uint16_t>(source()); }
uint32_t CDataInStream::readUInt32() { return readLittleEndian<uint32_t>(source()); }
uint64_t CDataInStream::readUInt64() { return readLittleEndian<uint64_t>(source()); }
int8_t CDataInStream::readInt8() { return static_cast<int8_t>(readUInt8()); }
int16_t CDataInStream::readInt16() { return static_cast<int16_t>(readUInt16()); }
int32_t CDataInStream::readInt32() { return static_cast<int32_t>(readUInt32()); }
int64_t CDataInStream::readInt64() { return static_cast<int64_t>(readUInt64()); }
double CDataInStream::readDouble() { return std::bit_cast<double>(readUInt64()); }
float CDataInStream::readFloat() { return std::bit_cast<float>(readUInt32()); }
bool CDataInStream::readBool() { return readUInt8() != 0; }
unsigned CDataInStream::readUInt() { return readUInt32(); }
int CDataInStream::readInt() { return readInt32(); }

String CDataInStream::readUtf8Text(int32_t byteCount) {
    if (byteCount < 0)
        throwBadLength();
    if (byteCount == 0)
        return fromUTF8("", 0);
    const auto bytes = detail::readCounted(source(), byteCount, 1);
    return fromUTF8(reinterpret_cast<const char*>(bytes.get()), byteCount);
}

String CDataInStream::readString() {
    return readUtf8Text(readInt());
}

String CDataInStream::readWideString() {
    const int32_t units = readInt32();
    // A String holds at most 2^31 - 1 bytes, so no writer can have produced more units than that.
    if (units < 0 || units > INT32_MAX / 2)
        throwBadLength();
    if (units == 0)
        return fromUTF16("", 0);
    const int32_t byteCount = 2 * units;
    auto bytes = detail::readCounted(source(), byteCount, 2);
    if constexpr (std::endian::native == std::endian::big) {
        for (int32_t i = 0; i < byteCount; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return fromUTF16(bytes.get(), byteCount);
}

String CDataInStream::readStringOrEmpty() {
    IInStream& in = source();
    uint8_t countBytes[4];
    int32_t got = 0;
    while (got < 4) {
        const int32_t part = in.read(countBytes + got, 4 - got);
        if (part <= 0)
            return fromUTF8("", 0);
        got += part;
    }
    return readUtf8Text(static_cast<int32_t>(detail::loadLittleEndian<uint32_t>(countBytes)));
}

P<ISerializable> CDataInStream::readObject(ISerializable* target) {
    if (readBool())
        return nullptr;
    if (!target)
        throw CInvalidArgError(String("target"), String("readObject"), this);
    target->deserialize(*this);
    if (readUInt() != kObjectCheckValue)
        throw CException(String("Error in object serialization.. write/read differ?"), String(""));
    return P<ISerializable>(target);
}

P<IURI> CDataInStream::readURI() {
    if (readBool())
        return nullptr;
    return create<CURI>(readString());
}

}  // namespace zimra
