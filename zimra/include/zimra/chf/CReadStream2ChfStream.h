// Read-only chunk-file stream over the disc engine's sequential read stream.
#pragma once

#include <cstdint>

#include "vexa/IReadStream.h"
#include "zimra/chf/CBaseStream.h"

namespace chf {

class CReadStream2ChfStream : public CBaseStream {
public:
    // Holds one reference to source for the adapter's life.
    explicit CReadStream2ChfStream(vexa::IReadStream* source);

    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    // The engine stream only moves forward or back to its start: a seek backwards
    // rewinds and skips forward again.
    void seek(std::uint64_t position) override;
    void write(const void* data, int length) override;
    void read(void* buffer, int length) override;

    void setSize(std::uint64_t newSize) override;
    void extend(std::uint64_t newSize) override;
    [[noreturn]] void raise(int code) override;

protected:
    ~CReadStream2ChfStream() override;

private:
    vexa::IReadStream* source_;
};

}  // namespace chf
