// Turns a directory tree into a UDF volume inside a disc image: regions for every area, the
// descriptor sequences, anchors, partition and metadata files, and the fix-ups that give every
// structure its final block numbers.
#pragma once

#include "fs/CLayoutRegion.h"
#include "fs/udf/CEnumExtents.h"
#include "fs/udf/CThreadBlockCache.h"
#include "fs/udf/CVolumeBase.h"
#include "fs/udf/IDirectory.h"
#include "fs/udf/IFile.h"
#include "fs/udf/Place.h"

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs::udf {

inline constexpr char kPhysicalPartition[] = "PHYSICAL PARTITION";
inline constexpr char kMetadataPartition[] = "METADATA+PHYSICAL PARTITION";

class CVolume : public CVolumeBase {
public:
    // Option flags of layout().
    static constexpr std::uint32_t kLayoutRequired = 0x1;
    static constexpr std::uint32_t kStandalone = 0x8;  // a system area and a recognition sequence of its own

    static constexpr std::int32_t kPhysicalRegion = 0;
    static constexpr std::int32_t kDirectoryRegion = 1;
    static constexpr std::int32_t kFileRegion = 2;

    CVolume();
    ~CVolume() override;
    CVolume(const CVolume&) = delete;
    CVolume& operator=(const CVolume&) = delete;

    void setRevision(std::uint16_t revision) { m_revision = revision; }
    std::uint16_t revision() const { return m_revision; }
    void setLabel(std::u16string_view label, int compressionId);
    const std::u16string& label() const { return m_label; }
    // At most 64 bytes; more throws CUnsupported and changes nothing.
    void setImplementationUse(const void* bytes, std::size_t length);
    void setPartitionStart(std::int64_t block) { m_partitionStart = block; }
    void setPartitionEnd(std::int64_t block) { m_partitionEnd = block; }
    std::int64_t partitionStart() const { return m_partitionStart; }
    std::int64_t partitionEnd() const { return m_partitionEnd; }

    void layout(CLayoutRegion* root, std::int64_t startBlock, std::int64_t partitionOffset,
                std::uint32_t predecessorLocation, std::int64_t alignment, std::uint32_t protection,
                std::uint32_t options, const std::string& partitionType);
    // The first step of finish(): the root directory finished and the directory region laid out.
    bool finishRoot();
    void finish();

    // ceil(length / block size) contiguous blocks in a partition region, at or after `preferred`.
    Place allocateBlocks(std::int32_t region, std::int64_t length, std::int64_t preferred, bool zeroFill);
    // Free runs of a partition region for `length` bytes, taken in ascending order.
    CEnumExtentsVector allocateExtents(std::int32_t region, std::int64_t length);
    IDirectory* createDirectory();
    IFile* createFile();

    std::int64_t blockSize() const { return m_blockSize; }
    std::int32_t directoryRegionIndex() const { return kDirectoryRegion; }
    std::int32_t fileRegionIndex() const { return kFileRegion; }
    bool usesMetadataPartition() const { return m_metadata; }
    // -1 gives "VOLUME".
    CLayoutRegion* region(std::int32_t index) const;
    IDirectory* rootDirectory() const { return m_root; }
    Place rootIcb() const { return m_rootIcb; }
    std::int64_t largestExtent() const { return (std::int64_t{1} << 30) - m_blockSize; }
    std::int64_t partitionStartFor(std::int32_t region) const;
    std::int64_t mainSequenceBlock() const { return m_mainSequenceBlock; }

    // {partition reference, block within the partition} of a place.
    std::pair<std::uint16_t, std::uint32_t> partitionAddress(std::int32_t region, std::int64_t block) const;
    std::int64_t absoluteBlock(std::int32_t region, std::int64_t block) const;
    std::uint16_t partitionReference(std::int32_t region) const;
    // The partition region index of a region, or -1 when it is none of the three.
    std::int32_t regionIndexOf(const CLayoutRegion* region) const;
    // The region targets by partition region index, for walking descriptors while building.
    const CPartitionReaders& regionReaders() const { return m_regionReaders; }

    std::uint16_t descriptorVersion() const { return m_descriptorVersion; }
    std::uint16_t tagSerial() const { return m_tagSerial; }
    // The next unique id, then the counter moves on (skipping 0 to 15 when its low half wraps).
    std::uint64_t takeUniqueId();
    void countFiles(std::int64_t n) { m_fileCount += n; }
    void countDirectories(std::int64_t n) { m_directoryCount += n; }
    std::int64_t fileCount() const { return m_fileCount; }
    std::int64_t directoryCount() const { return m_directoryCount; }
    // The 32-byte implementation identifier of this volume.
    void writeImplementationId(unsigned char* field) const;
    const std::string& volumeSetIdentifier() const { return m_volumeSetText; }
    // The calling thread's scratch block.
    unsigned char* scratchBlock();

    // Fix-ups other parts register.
    static void tagFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                         std::int32_t offset);

private:
    struct Allocations {
        Place fileSet;
        Place metadataFile;
        Place metadataMirror;
        Place bitmapFile;
        Place bitmap;
        std::int64_t bitmapBytes = 0;
    };

    void releaseRoot();
    unsigned char* blockOf(CLayoutRegion* region, std::int64_t block);
    CLayoutRegion* makeFixedChild(CLayoutRegion* parent, const char* name, std::int32_t key, std::int64_t position,
                                  std::int64_t size, std::int64_t zeroFilled);
    void writeVolumeRecognition(CLayoutRegion* region);
    void writeDescriptorSequence(CLayoutRegion* region);
    void writeFileSet();
    void writeIntegrity();
    void writeAnchors();
    void writeMetadataFiles();
    void writeDomainId(unsigned char* field) const;
    void writeEntity(unsigned char* field, const char* identifier) const;

    static void anchorFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void rootIcbFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void logicalVolumeFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void integrityFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void partitionFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void implementationUseFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);
    static void unallocatedFixUp(CLayoutRegion*, std::int64_t, std::int64_t, CVolume*, std::int32_t);

    // Configuration.
    int m_labelCompression = 16;
    std::uint8_t m_osClass = 1;
    std::uint8_t m_osIdentifier = 0;
    std::uint16_t m_implementationWord1 = 2;
    std::uint16_t m_implementationWord2 = 20;
    std::uint16_t m_revision = 0x0102;
    std::uint32_t m_accessType = 1;
    std::vector<unsigned char> m_implementationUse;

    // Worked out by layout and later steps.
    CLayoutRegion* m_rootRegion = nullptr;
    std::int64_t m_blockSize = 2048;
    std::int64_t m_startBlock = 0;
    std::int64_t m_partitionOffset = 257;
    std::int64_t m_alignment = 32;
    std::uint32_t m_predecessor = 0;
    std::uint32_t m_protection = 1;
    std::uint32_t m_options = 0;
    std::uint16_t m_descriptorVersion = 2;
    std::uint16_t m_tagSerial = 1;
    std::uint64_t m_nextUniqueId = 16;
    std::int64_t m_fileCount = 0;
    std::int64_t m_directoryCount = 0;
    bool m_metadata = false;
    std::string m_volumeSetText;
    CLayoutRegion* m_volume = nullptr;
    CLayoutRegion* m_volumeRecognition = nullptr;
    CLayoutRegion* m_mainSequence = nullptr;
    CLayoutRegion* m_integrity = nullptr;
    CLayoutRegion* m_mainData = nullptr;
    CLayoutRegion* m_follows = nullptr;
    CLayoutRegion* m_reserveSequence = nullptr;
    std::array<CLayoutRegion*, 3> m_partitions{};
    std::vector<CLayoutRegion*> m_anchors;
    std::int64_t m_partitionStart = -1;
    std::int64_t m_partitionEnd = -1;
    Allocations m_allocations;
    IDirectory* m_root = nullptr;
    Place m_rootIcb;
    Timestamp m_recordingTime{};
    std::int64_t m_mainSequenceBlock = -1;
    bool m_rootFinished = false;
    CPartitionReaders m_regionReaders;
    std::unique_ptr<CThreadBlockCache> m_scratch;
};

}  // namespace fs::udf
