// Framework streams over wx streams.
#include "zimra/gui/wx/JngStreamConverters.h"

#include <algorithm>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CStreamError.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"

namespace wxjng {

namespace jngstreams {

// Skipped bytes pass through a small buffer, whatever count the caller asks for.
constexpr int32_t kSkipPiece = 4096;

template <class Read>
int32_t skipThrough(int32_t n, Read read) {
    char piece[kSkipPiece];
    int32_t skipped = 0;
    while (skipped < n) {
        const int32_t got = read(piece, std::min(n - skipped, kSkipPiece));
        if (got <= 0)
            break;
        skipped += got;
    }
    return skipped;
}

}  // namespace jngstreams

int64_t CStreamConverter::getPosition() {
    return static_cast<int64_t>(stream.TellI());
}

int64_t CStreamConverter::getSize() {
    const wxFileOffset size = stream.GetLength();
    return size == wxInvalidOffset ? -1 : static_cast<int64_t>(size);
}

bool CStreamConverter::isClosed() {
    return !stream.CanRead();
}

zimra::P<zimra::IURI> CStreamConverter::getURI() {
    return zimra::create<zimra::CURI>(zimra::String("file:///c:/dummy/dummy.jng"));
}

void CStreamConverter::readFully(void* destination, int32_t n) {
    if (n <= 0)
        return;
    int32_t got = 0;
    while (got < n) {
        const int32_t step = read(static_cast<char*>(destination) + got, n - got);
        if (step <= 0)
            throw zimra::CEndOfStreamError();
        got += step;
    }
}

int32_t CStreamConverter::read(void* destination, int32_t n) {
    // wx streams that cannot tell their size still deliver: the count read is what counts.
    if (n <= 0 || stream.Eof())
        return 0;
    stream.Read(destination, static_cast<size_t>(n));
    return static_cast<int32_t>(stream.LastRead());
}

int32_t CStreamConverter::readSome(void* destination, int32_t n) {
    return read(destination, n);
}

void CStreamConverter::skipFully(int32_t n) {
    if (jngstreams::skipThrough(n, [this](char* piece, int32_t count) { return read(piece, count); }) < n)
        throw zimra::CEndOfStreamError();
}

int32_t CStreamConverter::skip(int32_t n) {
    return jngstreams::skipThrough(n, [this](char* piece, int32_t count) { return read(piece, count); });
}

int32_t CStreamConverter::skipSome(int32_t n) {
    return skip(n);
}

bool CStreamConverter::isEndOfStream() {
    return stream.Eof();
}

int64_t COutStreamConverter::getPosition() {
    return static_cast<int64_t>(stream.TellO());
}

int64_t COutStreamConverter::getSize() {
    const wxFileOffset size = stream.GetLength();
    return size == wxInvalidOffset ? -1 : static_cast<int64_t>(size);
}

bool COutStreamConverter::isClosed() {
    return !stream.IsOk();
}

void COutStreamConverter::close() {
    stream.Close();
}

void COutStreamConverter::writeFully(const void* source, int32_t n) {
    if (n <= 0)
        return;
    stream.Write(source, static_cast<size_t>(n));
    if (stream.LastWrite() != static_cast<size_t>(n))
        throw zimra::CStreamError(zimra::String("The data could not be written to the wx stream."));
}

int32_t COutStreamConverter::write(const void* source, int32_t n) {
    writeFully(source, n);
    return n > 0 ? n : 0;
}

}  // namespace wxjng
