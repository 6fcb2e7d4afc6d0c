// An input filter that reads Base64 text from another stream and delivers the decoded bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"

namespace zimra {

// The text ends at its first zero byte or at the end of the source; what follows the zero byte is read and
// dropped. The text uses the standard alphabet; padding at its end is accepted, not required. Any other
// byte, or a text whose length cannot be Base64, fails the read with CStreamError; the bytes of the piece of
// text that holds the fault are not delivered. The text is decoded piece by piece as it is read, and a
// read waits (in steps of a millisecond) for a source that has nothing yet but has not ended. Short data
// never throws: readFully and skipFully deliver what there is, like read and skip. A source that grows
// after its end was reached is decoded again from its new bytes, as a new text. Not thread-safe.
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

private:
    // Reads and decodes text until some bytes are decoded or the text has ended.
    void decodeMore();
    // Decodes the text bytes into `out`, keeping an incomplete group back; returns the bytes produced.
    size_t decodeText(const uint8_t* text, size_t length, uint8_t* out);
    // The last group of the text; returns the bytes produced.
    size_t finishText(uint8_t* out);
    void drainSource();
    [[noreturn]] void fail();
    int32_t take(uint8_t* destination, int32_t n);

    P<IInStream> source;
    std::vector<uint8_t> textChunk;
    std::vector<uint8_t> decoded;  // decoded[decodedStart, decodedEnd) wait to be delivered
    size_t decodedStart = 0;
    size_t decodedEnd = 0;
    uint8_t carry[4] = {};
    int32_t carryCount = 0;
    int32_t padding = 0;
    int64_t position = 0;
};

}  // namespace zimra
