// wx streams over framework streams.
#include "zimra/gui/wx/WxStreamMappers.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace wxutil {

namespace wxmappers {

// The framework counts bytes in signed 32 bits; larger wx requests go in pieces.
constexpr size_t kLargestPiece = INT32_MAX;

}  // namespace wxmappers

size_t CwxInStreamMapper::OnSysRead(void* buffer, size_t size) {
    if (size == 0)
        return 0;
    try {
        const int32_t got = stream.read(buffer, static_cast<int32_t>(std::min(size, wxmappers::kLargestPiece)));
        if (got <= 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        return static_cast<size_t>(got);
    } catch (const std::exception&) {
        m_lasterror = wxSTREAM_READ_ERROR;
        return 0;
    }
}

size_t CwxOutStreamMapper::OnSysWrite(const void* buffer, size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    try {
        for (size_t done = 0; done < size;) {
            const size_t piece = std::min(size - done, wxmappers::kLargestPiece);
            stream.writeFully(bytes + done, static_cast<int32_t>(piece));
            done += piece;
        }
    } catch (const std::exception&) {
        m_lasterror = wxSTREAM_WRITE_ERROR;
        return 0;
    }
    return size;
}

}  // namespace wxutil
