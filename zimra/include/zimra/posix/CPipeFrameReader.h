// The message framing of the framework's pipes over a byte stream: each message is a 4-byte little-endian
// length followed by that many bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zimra::posix {

// The bytes under a pipe end: a connected stream socket, or a buffer in tests and fuzzing.
class IPipeByteSource {
public:
    virtual ~IPipeByteSource() = default;
    // Up to n bytes, waiting for at least one when `wait` is set: the count, 0 at the peer's end, or -1
    // with errno set (EAGAIN when nothing is there and `wait` is clear).
    virtual long receive(void* buffer, size_t n, bool wait) = 0;
    // The bytes that can be taken now without waiting.
    virtual int64_t queued() = 0;
};

// Reads messages through a source. Not locked: its owner serialises readers.
class CPipeFrameReader {
public:
    static constexpr size_t kHeaderSize = 4;
    // Lengths above this (the high bit set) are no header a writer of ours sends.
    static constexpr uint32_t kLargestMessage = 0x7FFFFFFFu;

    static void writeHeader(uint32_t length, uint8_t out[kHeaderSize]);

    // Exactly n bytes across message boundaries, waiting for them. CFinishedError "Pipe was closed" when
    // the peer ends first (also in the middle of a message); CException "Error read data from pipe: ..."
    // on a failing source or a damaged header.
    void read(IPipeByteSource& source, void* buffer, int32_t n);
    // The unread bytes of the current message that have arrived, without waiting; a header that has
    // arrived is taken. Failures and damaged headers throw as for read; the peer's end gives 0.
    int32_t available(IPipeByteSource& source);
    // Whether a message has been started but not read to its end.
    bool inMessage() const { return remaining != 0 || headerFill != 0; }

private:
    // Fills the header without waiting (wait clear) or until it is whole: false when it is not whole yet.
    bool takeHeader(IPipeByteSource& source, bool wait);

    uint8_t header[kHeaderSize] = {};
    size_t headerFill = 0;
    uint32_t remaining = 0;
};

}  // namespace zimra::posix
