// The reading side's cursor over the entries of one UDF directory: each entry's name, and the node
// its ICB names, loaded when first asked about.
#pragma once

#include "fs/udf/IFileNode.h"
#include "fs/udf/UdfFormat.h"

#include <memory>
#include <string>
#include <vector>

namespace fs::udf {

class CNodeInfo {
public:
    virtual ~CNodeInfo() = default;
    virtual std::u16string name() = 0;
    // -1 when the node cannot be loaded.
    virtual std::int64_t informationLength() = 0;
    virtual std::int64_t blockCount() = 0;
    virtual std::int32_t partitionIndex() = 0;
    virtual std::int64_t icbBlock() = 0;
    // All zero when the node cannot be loaded.
    virtual Timestamp modificationTime() = 0;
    virtual Timestamp accessTime() = 0;
    virtual Timestamp attributeTime() = 0;
    // None when the node cannot be loaded.
    virtual EnumPtr extentEnumerator() = 0;
    virtual bool isDirectory() = 0;
};

class CNodeIterator final : public CNodeInfo {
public:
    // Walks the file identifier descriptors of a directory's data, starting at the first.
    CNodeIterator(const CPartitionReaders& readers, std::int32_t partition,
                  std::shared_ptr<const std::vector<unsigned char>> directory);
    ~CNodeIterator() override;

    // A descriptor is current; each one was checked by its tag and its length.
    bool isValid() const { return m_current < m_end; }
    // The next descriptor; throws CFilesystemCorrupt when it is damaged.
    void next();

    std::u16string name() override;
    std::int64_t informationLength() override;
    std::int64_t blockCount() override;
    std::int32_t partitionIndex() override;
    std::int64_t icbBlock() override;
    Timestamp modificationTime() override;
    Timestamp accessTime() override;
    Timestamp attributeTime() override;
    EnumPtr extentEnumerator() override;
    bool isDirectory() override { return characteristics() & 0x02; }

    std::uint8_t characteristics() const { return m_data->at(m_current + 18); }
    bool isParent() const { return characteristics() & 0x08; }
    bool isDeleted() const { return characteristics() & 0x04; }
    std::int32_t icbPartition() const;
    std::int64_t icbLocation() const;
    std::int64_t icbLength() const;
    // The node, loaded on first use; throws what loading it throws.
    IFileNode* node();

private:
    void check();
    IFileNode* tryNode();

    const CPartitionReaders& m_readers;
    std::int32_t m_partition;
    std::shared_ptr<const std::vector<unsigned char>> m_data;
    std::size_t m_current = 0;
    std::size_t m_end = 0;
    std::unique_ptr<IFileNode> m_node;
    bool m_loadFailed = false;
};

}  // namespace fs::udf
