// Framework streams over the wx streams that wx hands to an image handler, so that the framework's image
// loaders and savers can read and write them. Neither buffers anything or owns the wx stream.
#pragma once

#include <wx/stream.h>

#include "zimra/CObject.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"

namespace wxjng {

// Reads go straight to the wx stream. Its URI is always "file:///c:/dummy/dummy.jng", so loaders that look at
// the extension take the data for a JNG file.
class CStreamConverter : public zimra::CObject, public virtual zimra::IInStream {
public:
    explicit CStreamConverter(wxInputStream& stream) : stream(stream) {}

    int64_t getPosition() override;
    // -1 when the wx stream does not know its size.
    int64_t getSize() override;
    bool isClosed() override;
    void close() override {}
    zimra::P<zimra::IURI> getURI() override;
    // CEndOfStreamError when the wx stream delivers fewer bytes.
    void readFully(void* destination, int32_t n) override;
    int32_t read(void* destination, int32_t n) override;
    int32_t readSome(void* destination, int32_t n) override;
    void skipFully(int32_t n) override;
    int32_t skip(int32_t n) override;
    int32_t skipSome(int32_t n) override;
    bool isEndOfStream() override;

private:
    wxInputStream& stream;
};

class COutStreamConverter : public zimra::CObject, public virtual zimra::IOutStream {
public:
    explicit COutStreamConverter(wxOutputStream& stream) : stream(stream) {}

    int64_t getPosition() override;
    int64_t getSize() override;
    bool isClosed() override;
    void close() override;
    zimra::P<zimra::IURI> getURI() override { return nullptr; }
    // A CStreamError when the wx stream takes fewer bytes.
    void writeFully(const void* source, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    void flush() override {}

private:
    wxOutputStream& stream;
};

}  // namespace wxjng
