// An output filter that writes the bytes given to it as one Base64 text to another stream.
#pragma once

#include <cstdint>

#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IOutStream.h"

namespace zimra {

// The text uses the standard alphabet without padding or line breaks and ends with a zero byte, which is
// where CBase64InStream stops reading. A flush encodes everything written since construction and writes it
// as one text; a flush with nothing new written since the last one writes nothing, and destruction flushes
// only when bytes are still unwritten. Writing after a flush makes the next flush write a second, complete
// text behind the first; readers stop at the first. Not thread-safe.
class CBase64OutStream : public CObject, public virtual IOutStream {
public:
    explicit CBase64OutStream(const P<IOutStream>& target);
    ~CBase64OutStream() override;

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    // Encodes, writes the text with its zero byte, and flushes the target.
    void flush() override;

    // The text of n bytes: (8n + 5) / 6 characters, no padding. `text` has room for them; no zero is added.
    static void encode(const uint8_t* bytes, int64_t n, char* text);
    static int64_t encodedLength(int64_t n) { return (8 * n + 5) / 6; }

private:
    P<IOutStream> target;
    P<CMemoryIOStream> collected;
    bool pending = true;  // written to (or never flushed) since the last flush
};

}  // namespace zimra
