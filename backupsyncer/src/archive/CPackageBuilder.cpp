// Cuts an item's data into checked item packages.
#include "backupsyncerlib/archive/CPackageBuilder.h"

#include "backupsyncerlib/archive/ChunkFormat.h"
#include "backupsyncerlib/archive/PackageSizes.h"

namespace crvarc {

namespace {
constexpr std::size_t kPayloadAt = 9;
}

CPackageBuilder::CPackageBuilder(std::uint64_t payloadSize) : P_(payloadSize), buffer_(payloadSize + 13) {}

void CPackageBuilder::reset() {
    used_ = 0;
    start_ = 0;
    length_ = 0;
    finished_ = false;
}

void CPackageBuilder::getFreeSpace(std::uint8_t*& pointer, std::uint64_t& count) {
    if (finished_)
        reset();
    pointer = buffer_.data() + kPayloadAt + used_;
    count = P_ - used_;
}

bool CPackageBuilder::add(std::uint64_t count, int lastKind, bool countOnly) {
    if (finished_)
        reset();
    used_ += count;
    if (used_ < P_ && lastKind == NotLast)
        return false;
    const std::size_t payloadEnd = kPayloadAt + static_cast<std::size_t>(used_);
    if (lastKind == NotLast) {
        start_ = kPayloadAt - 1;
        buffer_[start_] = 0;
    } else {
        start_ = 0;
        buffer_[0] = lastKind == EndOfItem ? 1 : 3;
        writeU64(buffer_.data() + 1, used_);
    }
    if (!countOnly)
        writeU32(buffer_.data() + payloadEnd, crc32Update(0, buffer_.data() + start_, payloadEnd - start_));
    length_ = payloadEnd + 4 - start_;
    finished_ = true;
    return true;
}

std::uint64_t CPackageBuilder::packagedSize(std::uint64_t n) const { return crvarc::packagedSize(P_, n); }

}  // namespace crvarc
