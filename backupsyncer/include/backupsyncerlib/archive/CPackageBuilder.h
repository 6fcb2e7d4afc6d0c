// Cuts an item's data into checked item packages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace crvarc {

class CPackageBuilder {
public:
    enum LastKind { NotLast = 0, EndOfItem = 1, EndOfPiece = 2 };

    explicit CPackageBuilder(std::uint64_t payloadSize = 65536);

    void reset();
    void getFreeSpace(std::uint8_t*& pointer, std::uint64_t& count);
    // True when the package is finished; its bytes are then in getPackageData. Without a CRC
    // (countOnly) the package's length is right but its bytes are not.
    bool add(std::uint64_t count, int lastKind, bool countOnly = false);
    const std::uint8_t* getPackageData() const { return buffer_.data() + start_; }
    std::size_t getPackageLength() const { return length_; }
    bool isFinished() const { return finished_; }
    // Payload bytes of the package being filled (0 once it is finished).
    std::uint64_t getPendingPayload() const { return finished_ ? 0 : used_; }
    std::uint64_t packagedSize(std::uint64_t n) const;
    std::uint64_t getPayloadSize() const { return P_; }

private:
    std::uint64_t P_;
    std::vector<std::uint8_t> buffer_;  // flags, length, payload, CRC
    std::uint64_t used_ = 0;
    std::size_t start_ = 0;
    std::size_t length_ = 0;
    bool finished_ = false;
};

}  // namespace crvarc
