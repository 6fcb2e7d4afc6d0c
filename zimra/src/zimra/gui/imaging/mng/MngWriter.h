// A libmng handle set up to write a new file to a framework output stream.
#pragma once

#include <exception>

#include <cstdio>

#include <libmng.h>

#include "zimra/IOutStream.h"

namespace zimra::gui::format::mng {

// The stream's own exceptions cannot travel through libmng: the write callback keeps the first one and
// rethrowIfFailed raises it after libmng gave up.
class MngWriter {
public:
    explicit MngWriter(IOutStream& stream);
    ~MngWriter();
    MngWriter(const MngWriter&) = delete;
    MngWriter& operator=(const MngWriter&) = delete;

    mng_handle get() const { return handle; }
    void rethrowIfFailed() const {
        if (streamError)
            std::rethrow_exception(streamError);
    }

    // libmng's write callback reaches the writer through this.
    bool write(const void* bytes, uint32_t count);

private:
    mng_handle handle = nullptr;
    IOutStream& stream;
    std::exception_ptr streamError;
};

}  // namespace zimra::gui::format::mng
