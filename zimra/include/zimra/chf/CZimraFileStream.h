// Chunk-file stream over a file opened through the framework's stream manager.
#pragma once

#include <cstdint>

#include "zimra/ISeekableIOStream.h"
#include "zimra/ISeekableInStream.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/chf/CBaseStream.h"

namespace chf {

class CZimraFileStream : public CBaseStream {
public:
    static constexpr int kRead = 1;
    // Reading and writing; a missing file is created empty.
    static constexpr int kReadWrite = 2;

    // The path is a local path, absolute or relative to the working folder. Opening failures are the
    // stream manager's framework errors (CFileNotFoundError, CFileAccessDeniedError ...), passed on
    // unchanged; an unknown mode throws zimra::CInvalidArgError. The caller owns the one reference.
    CZimraFileStream(const zimra::String& path, int mode);

    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    void seek(std::uint64_t position) override;
    // In read mode raises the library's failure.
    void write(const void* data, int length) override;
    // Exactly length bytes; a file that ends first gives zimra::CEndOfStreamError naming it.
    void read(void* buffer, int length) override;

    // Grows the file with zero bytes at its end and keeps the position; shrinking, and any change in read
    // mode, raises the library's failure.
    void setSize(std::uint64_t newSize) override;
    [[noreturn]] void raise(int code) override;

protected:
    ~CZimraFileStream() override;

private:
    // One of the two is set, by the mode.
    zimra::P<zimra::ISeekableInStream> reading_;
    zimra::P<zimra::ISeekableIOStream> writing_;
};

}  // namespace chf
