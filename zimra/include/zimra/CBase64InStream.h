// An input filter that reads Base64 text from another stream and delivers the decoded bytes.
#pragma once

#include <cstdint>

#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"

namespace zimra {

// The first read takes in the whole rest of the source and decodes the text up to its first zero byte (or
// its end); bytes behind the zero byte are dropped. The text uses the standard alphabet; padding at its end
// is accepted, not required. Any other byte, or a text whose length cannot be Base64, fails the read with
// CStreamError and delivers nothing of it. Short data never throws: readFully and skipFully deliver what
// there is, like read and skip. Not thread-safe.
class CBase64InStream : public CObject, public virtual IInStream {
public:
    explicit CBase64InStream(const P<IInStream>& source);
    ~CBase64InStream() override;

    // The decoded bytes delivered so far.
    int64_t getPosition() override;
    // -1: the size is known only after decoding.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    P<IURI> getURI() override;

    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

    // Decodes `length` text bytes into `bytes`, which has room for decodedLength(length) bytes. Returns that
    // count, or -1 when the text is not Base64 (nothing useful is left in `bytes` then).
    static int64_t decode(const uint8_t* text, int64_t length, uint8_t* bytes);
    static int64_t decodedLength(int64_t length) { return (6 * length) / 8; }

private:
    void decodeSource();
    int32_t take(void* destination, int32_t n);

    P<IInStream> source;
    P<CMemoryIOStream> decoded;
    int64_t position = 0;
};

}  // namespace zimra
