// Writable UDF file nodes: a (extended) file entry in a block of a partition region, with the
// allocation descriptors that say where its bytes lie and their overflow into allocation extent
// descriptors.
#pragma once

#include "fs/CException.h"
#include "fs/CLayoutRegion.h"
#include "fs/udf/FileEntryLayout.h"
#include "fs/udf/IFile.h"

#include <algorithm>
#include <vector>

namespace fs::udf {

class CVolume;

template <class Entry, class Face>
class CFileBase : public Face {
public:
    // The ICB at the given place holds no entry of this kind.
    class CInvalidICBLocation : public CException {
    public:
        using CException::CException;
    };

    // One data extent as the descriptors give it, positions as the builder wrote them.
    struct Extent {
        std::int32_t region;
        std::int64_t block;
        std::int64_t length;
    };

    explicit CFileBase(CVolume* volume) : m_volume(volume) {}

    std::uint16_t tagIdentifier() override { return Entry::kTag; }
    std::uint32_t open(std::int32_t region, std::int64_t block, std::uint32_t flags) override;
    void finish() override;
    void reset() override;
    void close() override {
        finish();
        reset();
    }
    void setLinkCount(std::uint16_t count) override { put16(m_entry + icb::LinkCount, count); }
    std::uint16_t linkCount() override { return get16(m_entry + icb::LinkCount); }
    std::uint64_t uniqueId() override { return get64(m_entry + Entry::kUniqueId); }
    void setUniqueId(std::uint64_t id) override { put64(m_entry + Entry::kUniqueId, id); }
    std::int64_t descriptorAreaCapacity() override { return m_blockSize - Entry::kFixed - lengthEA(); }
    void storeEmbedded(const void* bytes, std::int64_t length) override;
    void embedFromSource(IBlockSource* source, std::int64_t block, std::int64_t offset, std::int64_t length) override;
    void setDescriptorType(int type) override;
    void addExtents(CEnumExtents& extents) override;
    void appendExtent(std::int32_t region, std::int64_t firstBlock, std::int64_t byteLength) override;
    void setSize(std::uint64_t size) override;
    std::int64_t blockCount() override {
        return static_cast<std::int64_t>((informationLength() + static_cast<std::uint64_t>(m_blockSize) - 1) /
                                         static_cast<std::uint64_t>(m_blockSize));
    }
    std::uint64_t informationLength() override { return get64(m_entry + icb::InformationLength); }
    void flush() override;
    void bufferedWrite(const void* bytes, std::int64_t length) override;
    void write(const void* bytes, std::int64_t length) override;
    std::int64_t read(void* bytes, std::int64_t length) override;
    void setFileType(std::uint8_t type) override { m_entry[icb::FileType] = type; }
    void setPermissions(std::uint32_t permissions) override { put32(m_entry + icb::Permissions, permissions); }
    void setUid(std::uint32_t uid) override { put32(m_entry + icb::Uid, uid); }
    void setGid(std::uint32_t gid) override { put32(m_entry + icb::Gid, gid); }
    void setModificationTime(const Timestamp& time) override { putStamp(Entry::kModificationTime, time); }
    void setAccessTime(const Timestamp& time) override { putStamp(Entry::kAccessTime, time); }
    void setAttributeTime(const Timestamp& time) override { putStamp(Entry::kAttributeTime, time); }
    Place place() override { return m_place; }
    void seek(std::int64_t offset, int whence) override;
    std::uint64_t position() override { return m_position; }
    void remove() override;

    int descriptorType() const { return get16(m_entry + icb::Flags) & 7; }
    std::vector<Extent> extents() const;
    const unsigned char* entry() const { return m_entry; }
    bool isOpen() const { return m_entry != nullptr; }

protected:
    struct Container {
        Place place;
        unsigned char* block;
        std::int64_t finishedEnd;  // descriptors before this have their fix-up registered
    };

    void putStamp(int position, const Timestamp& time) {
        if (position >= 0)
            std::copy(time.begin(), time.end(), m_entry + position);
    }
    std::int64_t lengthEA() const { return get32(m_entry + Entry::kLengthEA); }
    std::int64_t lengthAD(std::size_t container) const;
    void setLengthAD(std::size_t container, std::int64_t length);
    unsigned char* area(std::size_t container) const;
    std::int64_t capacity(std::size_t container) const;
    std::size_t containerCount() const { return m_extents.size() + 1; }
    void setInformationLength(std::uint64_t length) { put64(m_entry + icb::InformationLength, length); }
    // Reads the region and block a descriptor names (continuations included).
    Place descriptorPlace(const unsigned char* d) const;
    void writeDescriptor(unsigned char* d, std::uint32_t lengthWord, std::int32_t region, std::int64_t block,
                         std::int64_t byteLength) const;
    void loadExtentBlocks();
    void addExtentBlock();
    void shrinkTo(std::int64_t blocks);
    void setLastLength(std::uint64_t size);
    // The extent holding byte `at` of the data and the offset in it; false past the extents.
    bool locate(const std::vector<Extent>& list, std::uint64_t at, std::size_t& index, std::uint64_t& inside) const;
    void transfer(void* bytes, std::int64_t length, bool writing);

    CVolume* m_volume;
    unsigned char* m_entry = nullptr;
    Place m_place;
    std::int64_t m_blockSize = 2048;
    std::vector<Container> m_extents;  // allocation extent descriptors, in chain order
    std::int64_t m_entryFinishedEnd = 0;
    std::uint64_t m_position = 0;
    std::vector<unsigned char> m_behind;
    std::int64_t m_behindStart = -1;
    std::int64_t m_behindValid = 0;
};

using CFile = CFileBase<FileEntry, IFile>;

class CExtendedFile final : public CFileBase<ExtendedFileEntry, IExtendedFile> {
public:
    using CFileBase::CFileBase;
    void finish() override;
    void setCreationTime(const Timestamp& time) override { putStamp(ExtendedFileEntry::kCreationTime, time); }
};

// The fix-ups of allocation descriptors: positions written while building become final ones.
void shortDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                           std::int32_t offset);
void longDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                          std::int32_t offset);
void extendedDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                              std::int32_t offset);

}  // namespace fs::udf
