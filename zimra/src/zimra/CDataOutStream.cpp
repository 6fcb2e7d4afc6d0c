// Typed writes of the binary serialisation format over any output stream.
#include "zimra/CDataOutStream.h"

#include <bit>
#include <memory>

#include "LittleEndian.h"
#include "zimra/CInvalidObjectStateError.h"
#include "zimra/CMethodNotImplementedError.h"
#include "zimra/Cast.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

constexpr uint32_t kObjectCheckValue = 123456;

template <class T>
void writeLittleEndian(IOutStream& out, T value) {
    uint8_t bytes[sizeof(T)];
    detail::storeLittleEndian<T>(value, bytes);
    out.writeFully(bytes, sizeof(T));
}

}  // namespace

CDataOutStream::CDataOutStream(const P<IOutStream>& wrapped)
    : stream(wrapped),
      seekableStream(cast<ISeekableOutStream>(static_cast<IBase*>(wrapped.get()))),
      resetableStream(cast<IResetableOutStream>(static_cast<IBase*>(wrapped.get()))) {}

CDataOutStream::~CDataOutStream() = default;

bool CDataOutStream::queryCast(const std::type_info& target, IBase*&, CastListNode*&) const {
    if (!seekableStream && (target == typeid(ISeekableOutStream) || target == typeid(ISeekableDataOutStream)))
        return false;
    if (resetableStream)
        return true;
    return target != typeid(IResetableOutStream) && target != typeid(IResetableDataOutStream);
}

IOutStream& CDataOutStream::target() const {
    if (!stream)
        throw CInvalidObjectStateError("no stream to write to", this);
    return *stream;
}

IResetableOutStream& CDataOutStream::resetable() const {
    if (!resetableStream)
        throw CMethodNotImplementedError(String(""), this);
    return *resetableStream;
}

ISeekableOutStream& CDataOutStream::seekable() const {
    if (!seekableStream)
        throw CMethodNotImplementedError(String(""), this);
    return *seekableStream;
}

int64_t CDataOutStream::getPosition() { return target().getPosition(); }
int64_t CDataOutStream::getSize() { return target().getSize(); }
bool CDataOutStream::isClosed() { return target().isClosed(); }
void CDataOutStream::close() { target().close(); }
P<IURI> CDataOutStream::getURI() { return target().getURI(); }

void CDataOutStream::writeFully(const void* source, int32_t n) { target().writeFully(source, n); }
int32_t CDataOutStream::write(const void* source, int32_t n) { return target().write(source, n); }
void CDataOutStream::flush() { target().flush(); }

P<IStreamMarker> CDataOutStream::createMarker() { return resetable().createMarker(); }
void CDataOutStream::reset(const P<IStreamMarker>& marker) { resetable().reset(marker); }
void CDataOutStream::seek(int64_t position) { seekable().seek(position); }
void CDataOutStream::seekFromEnd(int64_t offset) { seekable().seekFromEnd(offset); }
void CDataOutStream::seekRelative(int64_t offset) { seekable().seekRelative(offset); }

void CDataOutStream::writeUInt8(uint8_t value) { writeLittleEndian(target(), value); }
void CDataOutStream::writeUInt16(uint16_t value) { writeLittleEndian(target(), value); }
void CDataOutStream::writeUInt32(uint32_t value) { writeLittleEndian(target(), value); }
void CDataOutStream::writeUInt64(uint64_t value) { writeLittleEndian(target(), value); }
void CDataOutStream::writeInt8(int8_t value) { writeUInt8(static_cast<uint8_t>(value)); }
void CDataOutStream::writeInt16(int16_t value) { writeUInt16(static_cast<uint16_t>(value)); }
void CDataOutStream::writeInt32(int32_t value) { writeUInt32(static_cast<uint32_t>(value)); }
void CDataOutStream::writeInt64(int64_t value) { writeUInt64(static_cast<uint64_t>(value)); }
void CDataOutStream::writeUInt(unsigned value) { writeUInt32(value); }
void CDataOutStream::writeInt(int value) { writeInt32(value); }
void CDataOutStream::writeFloat(float value) { writeUInt32(std::bit_cast<uint32_t>(value)); }
void CDataOutStream::writeDouble(double value) { writeUInt64(std::bit_cast<uint64_t>(value)); }
void CDataOutStream::writeBool(bool value) { writeUInt8(value ? 1 : 0); }

void CDataOutStream::writeString(const String& text) {
    const String utf8 = toUTF8Encoded(text);
    const int32_t byteCount = utf8->getByteLength();
    writeInt(byteCount);
    target().writeFully(utf8->getData(), byteCount);
}

void CDataOutStream::writeWideString(const String& text) {
    const String utf16 = toUTF16Encoded(text);
    const int32_t byteCount = utf16->getByteLength();
    writeInt(byteCount / 2);
    if constexpr (std::endian::native == std::endian::big) {
        std::unique_ptr<uint8_t[]> swapped(new uint8_t[static_cast<size_t>(byteCount)]);
        for (int32_t i = 0; i < byteCount; i += 2) {
            swapped[i] = utf16->getData()[i + 1];
            swapped[i + 1] = utf16->getData()[i];
        }
        target().writeFully(swapped.get(), byteCount);
    } else {
        target().writeFully(utf16->getData(), byteCount);
    }
}

void CDataOutStream::writeObject(const ISerializable* object) {
    writeBool(object == nullptr);
    if (!object)
        return;
    object->serialize(*this);
    writeUInt(kObjectCheckValue);
}

void CDataOutStream::writeURI(const IURI* uri) {
    writeBool(uri == nullptr);
    if (uri)
        writeString(uri->toString());
}

}  // namespace zimra
