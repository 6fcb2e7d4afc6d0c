// An output filter that writes the bytes given to it as one Base64 text to another stream.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IOutStream.h"

namespace zimra {

// The text uses the standard alphabet without padding or line breaks and ends with a zero byte, which is
// where CBase64InStream stops reading. Bytes are encoded as they arrive, three at a time; flush writes the
// last one or two, the zero byte, and flushes the target. A flush with nothing written since the last one
// writes nothing; destruction flushes when the text is still open (so a filter that was never written to
// still writes the lone zero byte of the empty text). Bytes written after a flush begin a new text behind
// the first; readers stop at the first. Not thread-safe.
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
    // Ends the text with its zero byte and flushes the target.
    void flush() override;

    // The text of n bytes: (8n + 5) / 6 characters, no padding. `text` has room for them; no zero is added.
    static void encode(const uint8_t* bytes, int64_t n, char* text);
    static int64_t encodedLength(int64_t n) { return (8 * n + 5) / 6; }

private:
    void encodeGroups(const uint8_t* bytes, int64_t n);

    P<IOutStream> target;
    uint8_t carry[3] = {};
    int32_t carryCount = 0;
    bool open = true;  // written to, or never ended, since the last flush
    std::vector<char> text;
};

}  // namespace zimra
