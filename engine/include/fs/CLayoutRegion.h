// A named, nestable piece of a disc image whose size and position are worked out late; descriptors
// written into it are finished by fix-ups once every region has its place.
#pragma once

#include "fs/IBlockBuffer.h"

#include <memory>
#include <string>
#include <vector>

namespace fs {

namespace udf {
class CVolume;
}

class CLayoutRegion {
public:
    using FixUp = void (*)(CLayoutRegion* region, std::int64_t firstBlock, std::int64_t length, udf::CVolume* volume,
                           std::int32_t offset);
    static constexpr std::int64_t kUnbounded = 0x8fffffff;

    // A root region: its own target buffer, or `target` (not owned) when given.
    CLayoutRegion(std::string name, std::int64_t blockSize, IBlockBuffer* target = nullptr);
    ~CLayoutRegion();
    CLayoutRegion(const CLayoutRegion&) = delete;
    CLayoutRegion& operator=(const CLayoutRegion&) = delete;

    // A child with buffers of its own, placed by layout among its siblings by ascending key.
    CLayoutRegion* createChild(std::string name, std::int32_t orderKey);
    // A child seen through windows over this region's buffers at a fixed position.
    CLayoutRegion* createWindow(std::string name, std::int64_t position, std::int64_t size = -1);

    void setRequestedPosition(std::int64_t position) { m_requestedPosition = position; }
    void setRequestedSize(std::int64_t size) { m_requestedSize = size; }
    void setAlignment(std::int64_t alignment) { m_alignment = alignment < 1 ? 1 : alignment; }
    std::int64_t position() const;
    std::int64_t size() const;
    bool setPosition(std::int64_t position);

    bool layout();
    // p = -1: the requested position or the first free run of the parent.
    bool place(std::int64_t p = -1);
    bool placeAtOrAfter(std::int64_t p);

    // Over the region and its descendants, in this region's numbering; -1 when nothing is used.
    std::int64_t firstUsedBlock();
    std::int64_t endOfUsedBlocks();
    // b plus the positions of this region and all its ancestors.
    std::int64_t absoluteBlock(std::int64_t block) const;

    void addFixUp(std::int64_t firstBlock, std::int64_t length, std::int32_t offset, udf::CVolume* volume, FixUp fixUp);
    // Own fix-ups in the order they were added, then the children's, depth first.
    void runFixUps();
    void clearFixUps();

    const std::string& name() const { return m_name; }
    std::int64_t blockSize() const { return m_blockSize; }
    CLayoutRegion* parent() const { return m_parent; }
    bool isWindow() const { return m_windowed; }
    bool isCommitted() const { return m_committed; }
    std::int32_t orderKey() const { return m_orderKey; }
    IBlockBuffer* target() const { return m_target; }
    IBlockBuffer* source() const { return m_source; }
    const std::vector<std::unique_ptr<CLayoutRegion>>& children() const { return m_children; }

private:
    struct FixUpRecord {
        FixUp function;
        std::int64_t firstBlock;
        std::int64_t length;
        std::int32_t offset;
        udf::CVolume* volume;
    };
    CLayoutRegion(std::string name, std::int64_t blockSize, CLayoutRegion* parent);

    std::string m_name;
    std::int64_t m_blockSize;
    CLayoutRegion* m_parent = nullptr;
    std::int32_t m_orderKey = 0;
    bool m_windowed = false;
    std::int64_t m_requestedPosition = -1;
    std::int64_t m_requestedSize = -1;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;
    bool m_sizeKnown = false;
    bool m_positionKnown = false;
    std::int64_t m_alignment = 1;
    bool m_committed = false;
    // The buffers go after the children, whose windows look into them.
    std::unique_ptr<IBlockBuffer> m_ownTarget;
    std::unique_ptr<IBlockBuffer> m_ownSource;
    IBlockBuffer* m_target = nullptr;
    IBlockBuffer* m_source = nullptr;
    std::vector<FixUpRecord> m_fixUps;
    std::vector<std::unique_ptr<CLayoutRegion>> m_children;
};

}  // namespace fs
