// An output stream that collects what is written and hands it back as text.
#pragma once

#include <cstdint>

#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IOutStream.h"
#include "zimra/String.h"

namespace zimra {

// The closed flag only answers isClosed: writing after close still adds to the text. Not thread-safe.
class CStringOutStream : public CObject, public virtual IOutStream {
public:
    // The block starts with initialSize bytes (65535 when 0), which only serve as room: the count of
    // bytes written says how many are text.
    explicit CStringOutStream(int32_t initialSize = 0);
    ~CStringOutStream() override;

    // The bytes written so far.
    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override;

    // The bytes written, decoded as UTF-8 into UTF-16 storage (up to the first zero character).
    String getString();
    // The bytes written, decoded in the code page.
    String getCodePageString();

private:
    P<CMemoryIOStream> memory;
    bool closed = false;
    int32_t count = 0;
};

}  // namespace zimra
