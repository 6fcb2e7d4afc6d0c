// An input stream over the bytes of a text.
#pragma once

#include "zimra/CMemoryIOStream.h"
#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/String.h"

namespace zimra {

// The text is copied at construction. Everything but the URI is the inner memory stream's: after close,
// reads throw CStreamClosedError.
class CStringInStream : public CObject, public virtual IInStream {
public:
    // The bytes up to, not including, the terminating zero byte.
    explicit CStringInStream(const char* text);
    // The UTF-16 code units up to the terminating zero unit, two bytes each, little-endian.
    explicit CStringInStream(const char16_t* text);
    // The text's UTF-16 code units, two bytes each, little-endian.
    explicit CStringInStream(const String& text);
    ~CStringInStream() override;

    // Keeps a copy of the URI; getURI answers it.
    virtual void setURI(const IURI* uri);

    int64_t getPosition() override;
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
    P<CMemoryIOStream> memory;
    P<IURI> uri;
};

}  // namespace zimra
