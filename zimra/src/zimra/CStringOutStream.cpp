// The string output stream: bytes collected in a memory stream, read back as text.
#include "zimra/CStringOutStream.h"

#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"

namespace zimra {

CStringOutStream::CStringOutStream(int32_t initialSize)
    : memory(create<CMemoryIOStream>(
          P<IMemoryBlock>(create<CMemoryBlock>(initialSize > 0 ? initialSize : 65535)))) {}

CStringOutStream::~CStringOutStream() = default;

int64_t CStringOutStream::getPosition() { return memory->getPosition(); }
int64_t CStringOutStream::getSize() { return count; }
bool CStringOutStream::isClosed() { return closed; }
void CStringOutStream::close() { closed = true; }
P<IURI> CStringOutStream::getURI() { return nullptr; }

// The count grows only once the bytes are in: a write that fails leaves the text as it was.
void CStringOutStream::writeFully(const void* source, int32_t n) {
    memory->writeFully(source, n);
    count += n;
}

int32_t CStringOutStream::write(const void* source, int32_t n) {
    const int32_t written = memory->write(source, n);
    count += written;
    return written;
}

void CStringOutStream::flush() { memory->flush(); }

String CStringOutStream::getString() {
    return wideFromUTF8(reinterpret_cast<const char*>(memory->getMemoryBlock()->getData()), count);
}

String CStringOutStream::getCodePageString() {
    return fromCodePage(reinterpret_cast<const char*>(memory->getMemoryBlock()->getData()), count);
}

}  // namespace zimra
