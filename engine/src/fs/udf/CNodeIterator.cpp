// The cursor over one UDF directory's file identifier descriptors.
#include "fs/udf/CNodeIterator.h"

#include "fs/CFilesystemCorrupt.h"
#include "fs/udf/CFileNodeBase.h"

namespace fs::udf {

CNodeIterator::CNodeIterator(const CPartitionReaders& readers, std::int32_t partition,
                             std::shared_ptr<const std::vector<unsigned char>> directory)
    : m_readers(readers), m_partition(partition), m_data(std::move(directory)) {
    m_end = m_data ? m_data->size() : 0;
    if (m_current < m_end)
        check();
}

CNodeIterator::~CNodeIterator() = default;

void CNodeIterator::check() {
    const std::size_t left = m_end - m_current;
    // Zero bytes after the last descriptor end the directory.
    if (left < 16 || ((*m_data)[m_current] == 0 && (*m_data)[m_current + 1] == 0)) {
        m_current = m_end;
        return;
    }
    const unsigned char* d = m_data->data() + m_current;
    if (left < 38 || get16(d) != tagid::FileIdentifier)
        throw CFilesystemCorrupt("a directory entry is not a file identifier descriptor");
    const std::size_t length = (38u + get16(d + 36) + d[19] + 3) / 4 * 4;
    if (length > left + 3 || 38u + get16(d + 36) + d[19] > left)
        throw CFilesystemCorrupt("a directory entry runs past the end of its directory");
    if (!checkTag(d, left))
        throw CFilesystemCorrupt("a directory entry fails its tag check");
}

void CNodeIterator::next() {
    if (!isValid())
        return;
    const unsigned char* d = m_data->data() + m_current;
    m_current += (38u + get16(d + 36) + d[19] + 3) / 4 * 4;
    m_node.reset();
    m_loadFailed = false;
    if (m_current < m_end)
        check();
    else
        m_current = m_end;
}

std::u16string CNodeIterator::name() {
    const unsigned char* d = m_data->data() + m_current;
    std::u16string text;
    if (decodeIdentifier(d + 38 + get16(d + 36), d[19], text) < 0)
        text.clear();
    return text;
}

std::int32_t CNodeIterator::icbPartition() const { return get16(m_data->data() + m_current + 28); }
std::int64_t CNodeIterator::icbLocation() const { return get32(m_data->data() + m_current + 24); }
std::int64_t CNodeIterator::icbLength() const { return get32(m_data->data() + m_current + 20) & kLengthMask; }

IFileNode* CNodeIterator::node() {
    if (!m_node)
        m_node.reset(loadFileNode(m_readers, icbPartition(), icbLocation(), icbLength()));
    return m_node.get();
}

IFileNode* CNodeIterator::tryNode() {
    if (m_node || m_loadFailed)
        return m_node.get();
    try {
        return node();
    } catch (const CException&) {
        m_loadFailed = true;
        return nullptr;
    }
}

std::int64_t CNodeIterator::informationLength() {
    IFileNode* n = tryNode();
    return n ? static_cast<std::int64_t>(n->informationLength()) : -1;
}

std::int64_t CNodeIterator::blockCount() {
    const std::int64_t length = informationLength();
    IBlockSource* reader = m_readers.readerAt(m_partition);
    if (length < 0 || !reader)
        return length;
    return (length + reader->getBlockSize() - 1) / reader->getBlockSize();
}

std::int32_t CNodeIterator::partitionIndex() {
    IFileNode* n = tryNode();
    return n ? n->partitionIndex() : -1;
}

std::int64_t CNodeIterator::icbBlock() {
    IFileNode* n = tryNode();
    return n ? n->icbBlock() : -1;
}

Timestamp CNodeIterator::modificationTime() {
    IFileNode* n = tryNode();
    return n ? n->modificationTime() : Timestamp{};
}

Timestamp CNodeIterator::accessTime() {
    IFileNode* n = tryNode();
    return n ? n->accessTime() : Timestamp{};
}

Timestamp CNodeIterator::attributeTime() {
    IFileNode* n = tryNode();
    return n ? n->attributeTime() : Timestamp{};
}

EnumPtr CNodeIterator::extentEnumerator() {
    IFileNode* n = tryNode();
    if (!n)
        return nullptr;
    try {
        return n->extentEnumerator(m_readers);
    } catch (const CException&) {
        return nullptr;
    }
}

}  // namespace fs::udf
