// Lays an image out: hands out runs of blocks to streams, then assembles them into one stream.
#pragma once

#include "fs/CISOVolume.h"

namespace fs {

class CISOVolume::CBlockAllocator {
public:
    // Placement kinds.
    static constexpr std::int32_t kData = 0;
    static constexpr std::int32_t kDescriptor = 1;
    static constexpr std::int32_t kReserved = 2;

    // Makes a stream for a gap of `length` bytes at byte `offset`.
    using Filler = vexa::IReadStream* (*)(void* context, std::uint64_t offset, std::uint64_t length,
                                          std::int32_t blockSize, vexa::IVolumeContext* volumeContext);

    struct Placement {
        vexa::CPtr<vexa::IReadStream> stream;
        std::int32_t firstBlock;
        std::int32_t blockCount;
        std::int32_t kind;
    };
    struct Extent {
        std::int32_t firstBlock;
        std::int32_t length;  // -1: unbounded
    };

    CBlockAllocator(vexa::IEngineManager* manager, vexa::IVolumeContext* context);
    ~CBlockAllocator();
    CBlockAllocator(const CBlockAllocator&) = delete;
    CBlockAllocator& operator=(const CBlockAllocator&) = delete;

    void reset(std::int32_t blockSize, std::int32_t startBlock, std::int32_t limit);
    bool placeAnywhere(vexa::IReadStream* stream, std::int32_t& block, std::int32_t kind);
    bool placeAtOrAfter(vexa::IReadStream* stream, std::int32_t& block, std::int32_t kind);
    bool placeAt(vexa::IReadStream* stream, std::int32_t block, std::int32_t kind);
    bool reserve(std::int32_t block, std::int32_t count, std::int32_t kind);
    bool fillReserved(vexa::IReadStream* stream, std::int32_t block);
    bool assemble(Filler filler, void* fillerContext);
    void clear();

    std::size_t extentCount() const { return m_extents.size(); }
    const Extent& extentAt(std::size_t i) const { return m_extents[i]; }
    std::size_t placementCount() const { return m_placements.size(); }
    const Placement& placementAt(std::size_t i) const { return m_placements[i]; }
    // The assembled image with a new reference, or null.
    vexa::IReadStream* imageStream() const { return m_image.share(); }
    std::uint64_t imageSize() const;
    std::int32_t blockSize() const { return m_blockSize; }
    std::int32_t startBlock() const { return m_startBlock; }
    std::int64_t blocksOf(vexa::IReadStream* stream) const;

private:
    bool place(vexa::IReadStream* stream, std::int32_t& block, std::int32_t hint, std::int32_t kind);
    // The extent index for `count` blocks at the wanted `block` (or found when -1), or -1.
    std::int64_t findExtent(std::int32_t& block, std::int32_t hint, std::int64_t count) const;
    bool carve(std::size_t extent, std::int32_t block, std::int64_t count);
    void insertPlacement(Placement placement);

    vexa::CPtr<vexa::IEngineManager> m_manager;
    vexa::CPtr<vexa::IVolumeContext> m_context;
    std::int32_t m_blockSize = 2048;
    std::int32_t m_startBlock = 0;
    std::vector<Placement> m_placements;
    std::vector<Extent> m_extents;
    vexa::CPtr<vexa::IReadStream> m_image;
};

}  // namespace fs
