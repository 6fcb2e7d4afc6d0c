// Shared ground of the concrete chunk-file streams: reference count and block moves for insert and remove.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/chf/IStream.h"

namespace chf {

class CBaseStream : public IStream {
public:
    void addRef() override;
    void release() override;

    // Moves the bytes from the current position to the end towards the end by count.
    void insert(std::uint64_t count) override;
    // Moves the bytes behind the current position + count towards the start and shrinks the stream.
    void remove(std::uint64_t count) override;

    virtual void setSize(std::uint64_t newSize) = 0;
    // Grows the stream to newSize by writing filler bytes at its end; the position is kept.
    virtual void extend(std::uint64_t newSize);
    // Raises the library's failure; the code says why (2 seek, 3 read-only, 4 read,
    // 5 size change, 6 extension) but is not carried by it.
    [[noreturn]] virtual void raise(int code) = 0;

protected:
    CBaseStream();
    ~CBaseStream() override;

    static constexpr int kScratchSize = 65536;
    unsigned char* scratch();

private:
    int refs_ = 1;
    std::unique_ptr<unsigned char[]> scratch_;
};

}  // namespace chf
