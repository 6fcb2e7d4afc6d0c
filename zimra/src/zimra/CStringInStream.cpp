// The string input stream: a copy of a text's bytes served by a memory stream.
#include "zimra/CStringInStream.h"

#include <bit>
#include <cstring>
#include <string_view>

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra {

namespace {

P<CMemoryIOStream> streamOver(const void* bytes, size_t byteCount) {
    return create<CMemoryIOStream>(P<IMemoryBlock>(create<CMemoryBlock>(static_cast<int32_t>(byteCount), bytes)));
}

P<CMemoryIOStream> streamOverUnits(const char16_t* units, size_t unitCount) {
    P<CMemoryIOStream> stream = streamOver(units, unitCount * 2);
    if constexpr (std::endian::native == std::endian::big) {
        uint8_t* bytes = stream->getMemoryBlock()->getData();
        for (size_t i = 0; i < unitCount * 2; i += 2)
            std::swap(bytes[i], bytes[i + 1]);
    }
    return stream;
}

}  // namespace

CStringInStream::CStringInStream(const char* text)
    : memory(streamOver(text, text ? std::strlen(text) : 0)) {}

CStringInStream::CStringInStream(const char16_t* text)
    : memory(streamOverUnits(text, text ? std::u16string_view(text).size() : 0)) {}

CStringInStream::CStringInStream(const String& text) {
    const String wide = toUTF16Encoded(text);
    memory = streamOverUnits(reinterpret_cast<const char16_t*>(wide->getData()),
                             static_cast<size_t>(wide->getByteLength() / 2));
}

CStringInStream::~CStringInStream() = default;

void CStringInStream::setURI(const IURI* given) {
    uri = given ? given->clone() : nullptr;
}

int64_t CStringInStream::getPosition() { return memory->getPosition(); }
int64_t CStringInStream::getSize() { return memory->getSize(); }
bool CStringInStream::isClosed() { return memory->isClosed(); }
void CStringInStream::close() { memory->close(); }
P<IURI> CStringInStream::getURI() { return uri; }

void CStringInStream::readFully(void* destination, int32_t n) { memory->readFully(destination, n); }
int32_t CStringInStream::read(void* destination, int32_t n) { return memory->read(destination, n); }
int32_t CStringInStream::readSome(void* destination, int32_t n) { return memory->readSome(destination, n); }
void CStringInStream::skipFully(int32_t n) { memory->skipFully(n); }
int32_t CStringInStream::skip(int32_t n) { return memory->skip(n); }
int32_t CStringInStream::skipSome(int32_t n) { return memory->skipSome(n); }
bool CStringInStream::isEndOfStream() { return memory->isEndOfStream(); }

}  // namespace zimra
