// Read-only UDF file nodes: an entry read from an ICB, its extents and its data.
#pragma once

#include "fs/udf/FileEntryLayout.h"
#include "fs/udf/IFileNode.h"

#include <memory>

namespace fs::udf {

template <class Entry>
class CFileNodeBase : public IFileNode {
public:
    // Takes the entry's blocks; throws CFilesystemCorrupt for an entry that is short, damaged or of
    // the other kind.
    CFileNodeBase(std::unique_ptr<unsigned char[]> entry, std::int32_t partition, std::int64_t icbBlock,
                  std::int64_t blockSize);

    std::uint64_t informationLength() override { return get64(m_entry.get() + icb::InformationLength); }
    std::int64_t blockCount() override;
    std::int32_t partitionIndex() override { return m_partition; }
    std::int64_t icbBlock() override { return m_icbBlock; }
    EnumPtr extentEnumerator(const CPartitionReaders& readers) override;
    std::uint8_t fileType() override { return m_entry[icb::FileType]; }
    bool isLoaded() override { return m_entry != nullptr; }
    void unload() override { m_entry.reset(); }
    Timestamp modificationTime() override { return stampAt(Entry::kModificationTime); }
    Timestamp accessTime() override { return stampAt(Entry::kAccessTime); }
    Timestamp attributeTime() override { return stampAt(Entry::kAttributeTime); }
    std::unique_ptr<unsigned char[]> readAllData(const CPartitionReaders& readers) override;

    const unsigned char* entry() const { return m_entry.get(); }
    int descriptorType() const { return get16(m_entry.get() + icb::Flags) & 7; }

protected:
    Timestamp stampAt(int position) const;

    std::unique_ptr<unsigned char[]> m_entry;
    std::int32_t m_partition;
    std::int64_t m_icbBlock;
    std::int64_t m_blockSize;
};

class CExtendedFileNode final : public CFileNodeBase<ExtendedFileEntry> {
public:
    using CFileNodeBase::CFileNodeBase;
    Timestamp creationTime() { return stampAt(ExtendedFileEntry::kCreationTime); }
};

// Reads the entry an ICB names through the reader of `partition` and makes the node for its kind;
// throws CFilesystemCorrupt for anything else, and passes the reader's failures on.
IFileNode* loadFileNode(const CPartitionReaders& readers, std::int32_t partition, std::int64_t block,
                        std::int64_t icbLength);

}  // namespace fs::udf
