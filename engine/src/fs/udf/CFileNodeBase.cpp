// Read-only UDF file nodes.
#include "fs/udf/CFileNodeBase.h"

#include "fs/CFilesystemCorrupt.h"

#include <cstring>

namespace fs::udf {

template <class Entry>
CFileNodeBase<Entry>::CFileNodeBase(std::unique_ptr<unsigned char[]> entry, std::int32_t partition,
                                    std::int64_t icbBlock, std::int64_t blockSize)
    : m_entry(std::move(entry)), m_partition(partition), m_icbBlock(icbBlock), m_blockSize(blockSize) {
    const unsigned char* e = m_entry.get();
    const std::uint64_t used = static_cast<std::uint64_t>(Entry::kFixed) + get32(e + Entry::kLengthEA) +
                               get32(e + Entry::kLengthAD);
    if (used > static_cast<std::uint64_t>(m_blockSize) || !checkTag(e, static_cast<std::size_t>(used)) ||
        get16(e) != Entry::kTag)
        throw CFilesystemCorrupt("a file entry is damaged or longer than its block");
}

template <class Entry>
std::int64_t CFileNodeBase<Entry>::blockCount() {
    const std::uint64_t length = informationLength();
    return static_cast<std::int64_t>((length + static_cast<std::uint64_t>(m_blockSize) - 1) /
                                     static_cast<std::uint64_t>(m_blockSize));
}

template <class Entry>
Timestamp CFileNodeBase<Entry>::stampAt(int position) const {
    Timestamp stamp{};
    if (m_entry && position >= 0)
        std::memcpy(stamp.data(), m_entry.get() + position, stamp.size());
    return stamp;
}

template <class Entry>
EnumPtr CFileNodeBase<Entry>::extentEnumerator(const CPartitionReaders& readers) {
    const unsigned char* e = m_entry.get();
    const std::int64_t lengthEA = get32(e + Entry::kLengthEA);
    const std::int64_t lengthAD = get32(e + Entry::kLengthAD);
    return makeDescriptorEnumerator(descriptorType(), e + Entry::kFixed + lengthEA, lengthAD, m_partition, m_blockSize,
                                    &readers, m_icbBlock, Entry::kFixed + lengthEA);
}

template <class Entry>
std::unique_ptr<unsigned char[]> CFileNodeBase<Entry>::readAllData(const CPartitionReaders& readers) {
    const std::int64_t blocks = blockCount();
    const std::uint64_t length = informationLength();
    std::unique_ptr<unsigned char[]> data(new unsigned char[static_cast<std::size_t>(std::max<std::int64_t>(blocks, 1) * m_blockSize)]());
    EnumPtr extents = extentEnumerator(readers);
    if (!extents->isValid()) {
        if (length == 0)
            return data;
        throw CFilesystemCorrupt("a file entry has data but no extent");
    }
    std::uint64_t at = 0;
    std::vector<unsigned char> block;
    for (; extents->isValid() && at < length; extents->next()) {
        IBlockSource* reader = readers.readerAt(extents->partition());
        if (!reader)
            throw CFilesystemCorrupt("an extent lies in an unknown partition");
        const std::uint64_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(extents->byteLength()), length - at);
        const std::int64_t offset = extents->offset();
        const std::int64_t needed = (offset + static_cast<std::int64_t>(take) + m_blockSize - 1) / m_blockSize;
        if (extents->extentType() != 0) {
            std::memset(data.get() + at, 0, static_cast<std::size_t>(take));  // allocated but not recorded
        } else if (offset == 0 && take % static_cast<std::uint64_t>(m_blockSize) == 0) {
            reader->read(extents->firstBlock(), data.get() + at, needed);
        } else {
            block.resize(static_cast<std::size_t>(needed * m_blockSize));
            reader->read(extents->firstBlock(), block.data(), needed);
            std::memcpy(data.get() + at, block.data() + offset, static_cast<std::size_t>(take));
        }
        at += take;
    }
    if (at < length)
        throw CFilesystemCorrupt("the extents of a file end before its data");
    return data;
}

template class CFileNodeBase<FileEntry>;
template class CFileNodeBase<ExtendedFileEntry>;

IFileNode* loadFileNode(const CPartitionReaders& readers, std::int32_t partition, std::int64_t block,
                        std::int64_t icbLength) {
    IBlockSource* reader = readers.readerAt(partition);
    if (!reader)
        throw CFilesystemCorrupt("an ICB lies in an unknown partition");
    const std::int64_t blockSize = reader->getBlockSize();
    // The entry must fit its first block; a longer ICB length is read, within reason, but not used.
    const std::int64_t length = std::min<std::int64_t>(std::max<std::int64_t>(icbLength, 1), 16 * blockSize);
    std::unique_ptr<unsigned char[]> entry = readWholeBlocks(readers, partition, block, length);
    const std::uint16_t tag = get16(entry.get());
    if (tag == FileEntry::kTag)
        return new CFileNodeBase<FileEntry>(std::move(entry), partition, block, blockSize);
    if (tag == ExtendedFileEntry::kTag)
        return new CExtendedFileNode(std::move(entry), partition, block, blockSize);
    throw CFilesystemCorrupt("an ICB holds no file entry");
}

}  // namespace fs::udf
