// Chunk-file stream over a heap buffer that grows to exactly the bytes written.
#pragma once

#include <cstdint>

#include "zimra/chf/CBaseStream.h"

namespace chf {

class CMemStream : public CBaseStream {
public:
    CMemStream();

    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    void seek(std::uint64_t position) override;
    void write(const void* data, int length) override;
    void read(void* buffer, int length) override;

    void setSize(std::uint64_t newSize) override;
    void extend(std::uint64_t newSize) override;
    [[noreturn]] void raise(int code) override;

    // The buffer; valid until the next operation that changes the size.
    unsigned char* getData() { return data_; }

protected:
    ~CMemStream() override;

private:
    void reallocate(std::uint64_t newSize);

    unsigned char* data_ = nullptr;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
};

}  // namespace chf
