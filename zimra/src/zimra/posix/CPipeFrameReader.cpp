// The message framing of the framework's pipes over a byte stream.
#include "zimra/posix/CPipeFrameReader.h"

#include <cerrno>

#include "zimra/CException.h"
#include "zimra/CFinishedError.h"
#include "zimra/posix/Win32Errors.h"

namespace zimra::posix {

namespace pipeframereader {

[[noreturn]] void failed(int error) {
    throw CException(String("Error read data from pipe: ") + getErrorText(win32ErrorOf(error)), String(u""));
}

[[noreturn]] void closed() { throw CFinishedError(String("Pipe was closed")); }

}  // namespace pipeframereader

void CPipeFrameReader::writeHeader(uint32_t length, uint8_t out[kHeaderSize]) {
    for (size_t i = 0; i < kHeaderSize; ++i)
        out[i] = static_cast<uint8_t>(length >> (8 * i));
}

bool CPipeFrameReader::takeHeader(IPipeByteSource& source, bool wait) {
    // Zero-length messages carry nothing and are passed over.
    while (remaining == 0) {
        while (headerFill < kHeaderSize) {
            const long got = source.receive(header + headerFill, kHeaderSize - headerFill, wait);
            if (got > 0) {
                headerFill += static_cast<size_t>(got);
                continue;
            }
            if (got == 0)
                pipeframereader::closed();
            if (!wait && errno == EAGAIN)
                return false;
            pipeframereader::failed(errno);
        }
        uint32_t length = 0;
        for (size_t i = 0; i < kHeaderSize; ++i)
            length |= static_cast<uint32_t>(header[i]) << (8 * i);
        headerFill = 0;
        if (length > kLargestMessage)
            throw CException(String("Error read data from pipe: the message header is damaged"), String(u""));
        remaining = length;
    }
    return true;
}

void CPipeFrameReader::read(IPipeByteSource& source, void* buffer, int32_t n) {
    auto* out = static_cast<uint8_t*>(buffer);
    int64_t left = n > 0 ? n : 0;
    while (left > 0) {
        takeHeader(source, true);
        const size_t want = static_cast<size_t>(left < remaining ? left : remaining);
        const long got = source.receive(out, want, true);
        if (got == 0)
            pipeframereader::closed();
        if (got < 0)
            pipeframereader::failed(errno);
        out += got;
        left -= got;
        remaining -= static_cast<uint32_t>(got);
    }
}

int32_t CPipeFrameReader::available(IPipeByteSource& source) {
    try {
        if (!takeHeader(source, false))
            return 0;
    } catch (const CFinishedError&) {
        return 0;
    }
    const int64_t queued = source.queued();
    const int64_t count = queued < remaining ? queued : remaining;
    return static_cast<int32_t>(count > 0 ? count : 0);
}

}  // namespace zimra::posix
