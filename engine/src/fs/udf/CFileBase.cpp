// Writable UDF file nodes: entries, allocation descriptors, sizes and data in the partition regions.
#include "fs/udf/CFileBase.h"

#include "fs/CFilesystemCorrupt.h"
#include "fs/CNotEnoughSpace.h"
#include "fs/udf/CVolume.h"

#include <cstring>

namespace fs::udf {

namespace filebase {

constexpr std::uint32_t kPermissions = 0x14A5;  // read and execute for everybody, nothing else

// Converts the descriptors in [offset, offset + length) of a block with the volume's address rule.
void convertDescriptors(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                        std::int32_t offset, int type) {
    unsigned char* data = region->target()->getBlockData(block);
    if (!data)
        return;
    const std::int32_t own = volume->regionIndexOf(region);
    const std::int64_t size = adSize(type);
    for (std::int64_t at = offset; at + size <= offset + length && at + size <= volume->blockSize(); at += size) {
        unsigned char* d = data + at;
        if ((get32(d) & kLengthMask) == 0)
            continue;
        const int positionAt = type == adtype::Extended ? 12 : 4;
        const int partitionAt = type == adtype::Extended ? 16 : 8;
        // Blocks before a region's start are written as negative numbers while building.
        const std::int64_t written = static_cast<std::int32_t>(get32(d + positionAt));
        const std::int32_t from = type == adtype::Short ? own : static_cast<std::int32_t>(get16(d + partitionAt));
        const auto address = volume->partitionAddress(from, written);
        put32(d + positionAt, address.second);
        if (type != adtype::Short)
            put16(d + partitionAt, address.first);
    }
}

}  // namespace filebase

void shortDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                           std::int32_t offset) {
    filebase::convertDescriptors(region, block, length, volume, offset, adtype::Short);
}
void longDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                          std::int32_t offset) {
    filebase::convertDescriptors(region, block, length, volume, offset, adtype::Long);
}
void extendedDescriptorsFixUp(CLayoutRegion* region, std::int64_t block, std::int64_t length, CVolume* volume,
                              std::int32_t offset) {
    filebase::convertDescriptors(region, block, length, volume, offset, adtype::Extended);
}

template <class Entry, class Face>
std::int64_t CFileBase<Entry, Face>::lengthAD(std::size_t container) const {
    if (container == 0)
        return get32(m_entry + Entry::kLengthAD);
    return get32(m_extents[container - 1].block + 20);
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::setLengthAD(std::size_t container, std::int64_t length) {
    if (container == 0)
        put32(m_entry + Entry::kLengthAD, static_cast<std::uint32_t>(length));
    else
        put32(m_extents[container - 1].block + 20, static_cast<std::uint32_t>(length));
}

template <class Entry, class Face>
unsigned char* CFileBase<Entry, Face>::area(std::size_t container) const {
    if (container == 0)
        return m_entry + Entry::kFixed + lengthEA();
    return m_extents[container - 1].block + 24;
}

template <class Entry, class Face>
std::int64_t CFileBase<Entry, Face>::capacity(std::size_t container) const {
    if (container == 0)
        return m_blockSize - Entry::kFixed - lengthEA();
    return m_blockSize - 24;
}

template <class Entry, class Face>
Place CFileBase<Entry, Face>::descriptorPlace(const unsigned char* d) const {
    switch (descriptorType()) {
    case adtype::Long:
        return {static_cast<std::int32_t>(get16(d + 8)), static_cast<std::int32_t>(get32(d + 4))};
    case adtype::Extended:
        return {static_cast<std::int32_t>(get16(d + 16)), static_cast<std::int32_t>(get32(d + 12))};
    default:
        return {m_place.region, static_cast<std::int32_t>(get32(d + 4))};
    }
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::writeDescriptor(unsigned char* d, std::uint32_t lengthWord, std::int32_t region,
                                             std::int64_t block, std::int64_t byteLength) const {
    const int type = descriptorType();
    std::memset(d, 0, static_cast<std::size_t>(adSize(type)));
    put32(d, lengthWord);
    if (type == adtype::Extended) {
        put32(d + 4, static_cast<std::uint32_t>(byteLength));
        put32(d + 8, static_cast<std::uint32_t>(byteLength));
        put32(d + 12, static_cast<std::uint32_t>(block));
        put16(d + 16, static_cast<std::uint16_t>(region));
    } else {
        put32(d + 4, static_cast<std::uint32_t>(block));
        if (type == adtype::Long)
            put16(d + 8, static_cast<std::uint16_t>(region));
    }
}

template <class Entry, class Face>
std::uint32_t CFileBase<Entry, Face>::open(std::int32_t region, std::int64_t block, std::uint32_t flags) {
    m_blockSize = m_volume->blockSize();
    CLayoutRegion* r = m_volume->region(region);
    unsigned char* entry = r ? r->target()->getBlockData(block) : nullptr;
    if (!entry)
        throw CInvalidICBLocation("an ICB lies outside the blocks of its region");
    m_entry = entry;
    m_place = {region, block};
    m_extents.clear();
    m_behindStart = -1;
    m_behindValid = 0;
    bool create = flags & openflag::Create;
    if (!create && (flags & openflag::CreateUnlessPresent))
        create = get16(entry) != Entry::kTag;
    if (!create && get16(entry) != Entry::kTag) {
        m_entry = nullptr;
        throw CInvalidICBLocation("an ICB holds no file entry of the expected kind");
    }
    if (create) {
        std::memset(entry, 0, Entry::kFixed);
        // The tag is written now so that the entry can be reopened before it was ever finished.
        writeTagHeader(entry, Entry::kTag, m_volume->descriptorVersion(), m_volume->tagSerial(), Entry::kFixed - 16);
        put32(entry + icb::Permissions, filebase::kPermissions);
        put32(entry + icb::Uid, 0xFFFFFFFFu);
        put32(entry + icb::Gid, 0xFFFFFFFFu);
        put16(entry + icb::LinkCount, 1);
        entry[icb::FileType] = filetype::File;
        const int type = (flags & openflag::Embedded)  ? adtype::Embedded
                         : m_volume->usesMetadataPartition() ? adtype::Long
                                                             : adtype::Short;
        put16(entry + icb::Flags, static_cast<std::uint16_t>(type));
        put64(entry + Entry::kUniqueId, m_volume->takeUniqueId());
        put32(entry + Entry::kCheckpoint, 1);
        const Timestamp now = timestampNow();
        putStamp(Entry::kModificationTime, now);
        putStamp(Entry::kAccessTime, now);
        putStamp(Entry::kAttributeTime, now);
        putStamp(Entry::kCreationTime, now);
    }
    m_entryFinishedEnd = lengthAD(0);
    loadExtentBlocks();
    m_position = 0;
    return create ? (flags | 1u) : flags;
}

// The allocation extent descriptors the entry's descriptors continue in, found in the regions.
template <class Entry, class Face>
void CFileBase<Entry, Face>::loadExtentBlocks() {
    m_extents.clear();
    if (descriptorType() == adtype::Embedded)
        return;
    const std::int64_t size = adSize(descriptorType());
    for (std::size_t container = 0; container < containerCount(); ++container) {
        const std::int64_t length = std::min(lengthAD(container), capacity(container));
        for (std::int64_t at = 0; at + size <= length; at += size) {
            const unsigned char* d = area(container) + at;
            if (get32(d) < kContinuation)
                continue;
            if (m_extents.size() >= static_cast<std::size_t>(CEnumAllocationDescriptors::kMaxExtentBlocks))
                throw CFilesystemCorrupt("the allocation extent descriptors run in a loop");
            const Place next = descriptorPlace(d);
            CLayoutRegion* r = m_volume->region(next.region);
            unsigned char* block = r ? r->target()->getBlockData(next.block) : nullptr;
            if (!block || get16(block) != tagid::AllocationExtent)
                throw CFilesystemCorrupt("a continuation names no allocation extent descriptor");
            m_extents.push_back({next, block, get32(block + 20)});
            break;
        }
    }
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::finish() {
    flush();
    put16(m_entry + icb::StrategyType, 4);
    put16(m_entry + icb::MaxEntries, 1);
    const int type = descriptorType();
    put64(m_entry + Entry::kLogicalBlocks, type == adtype::Embedded ? 0 : static_cast<std::uint64_t>(blockCount()));
    m_volume->writeImplementationId(m_entry + Entry::kImplementationId);
    writeTagHeader(m_entry, Entry::kTag, m_volume->descriptorVersion(), m_volume->tagSerial(),
                   static_cast<std::uint16_t>(Entry::kFixed - 16 + lengthEA() + lengthAD(0)));
    CLayoutRegion* region = m_volume->region(m_place.region);
    if (type != adtype::Embedded) {
        CLayoutRegion::FixUp convert = type == adtype::Short  ? &shortDescriptorsFixUp
                                       : type == adtype::Long ? &longDescriptorsFixUp
                                                              : &extendedDescriptorsFixUp;
        const std::int64_t end = lengthAD(0);
        if (end > m_entryFinishedEnd)
            region->addFixUp(m_place.block, end - m_entryFinishedEnd,
                             static_cast<std::int32_t>(Entry::kFixed + lengthEA() + m_entryFinishedEnd), m_volume,
                             convert);
        m_entryFinishedEnd = end;
        // Allocation extent descriptors are finished like the entry: their descriptors converted
        // and their tags given location, CRC and checksum.
        for (std::size_t i = 0; i < m_extents.size(); ++i) {
            Container& c = m_extents[i];
            CLayoutRegion* at = m_volume->region(c.place.region);
            const std::int64_t aedEnd = lengthAD(i + 1);
            if (aedEnd > c.finishedEnd)
                at->addFixUp(c.place.block, aedEnd - c.finishedEnd, static_cast<std::int32_t>(24 + c.finishedEnd),
                             m_volume, convert);
            c.finishedEnd = aedEnd;
            at->addFixUp(c.place.block, m_blockSize, 0, m_volume, &CVolume::tagFixUp);
        }
    }
    region->addFixUp(m_place.block, m_blockSize, 0, m_volume, &CVolume::tagFixUp);
}

void CExtendedFile::finish() {
    put64(m_entry + ExtendedFileEntry::kObjectSize, informationLength());
    CFileBase::finish();
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::reset() {
    m_entry = nullptr;
    m_place = {};
    m_extents.clear();
    m_behind.clear();
    m_behindStart = -1;
    m_behindValid = 0;
    m_position = 0;
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::storeEmbedded(const void* bytes, std::int64_t length) {
    if (length > descriptorAreaCapacity())
        throw CNotEnoughSpace("embedded data larger than the entry's descriptor area");
    put16(m_entry + icb::Flags, static_cast<std::uint16_t>((get16(m_entry + icb::Flags) & ~7) | adtype::Embedded));
    m_extents.clear();
    std::memcpy(area(0), bytes, static_cast<std::size_t>(length));
    setLengthAD(0, length);
    setInformationLength(static_cast<std::uint64_t>(length));
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::embedFromSource(IBlockSource* source, std::int64_t block, std::int64_t offset,
                                             std::int64_t length) {
    std::vector<unsigned char> data(static_cast<std::size_t>(source->getBlockSize()));
    source->read(block, data.data(), 1);
    if (offset < 0 || offset + length > static_cast<std::int64_t>(data.size()))
        throw CFilesystemCorrupt("embedded data lies outside its block");
    storeEmbedded(data.data() + offset, length);
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::setDescriptorType(int type) {
    if (descriptorType() == type)
        return;
    put16(m_entry + icb::Flags, static_cast<std::uint16_t>((get16(m_entry + icb::Flags) & ~7) | type));
    setLengthAD(0, 0);
    setInformationLength(0);
    m_extents.clear();
    m_entryFinishedEnd = 0;
    m_position = 0;
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::addExtents(CEnumExtents& extents) {
    for (; extents.isValid(); extents.next())
        appendExtent(extents.partition(), extents.firstBlock(), extents.byteLength());
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::addExtentBlock() {
    const std::int64_t size = adSize(descriptorType());
    CEnumExtentsVector taken = m_volume->allocateExtents(m_place.region, m_blockSize);
    const Place place{m_place.region, taken.firstBlock()};
    CLayoutRegion* r = m_volume->region(place.region);
    r->target()->materialize(place.block, 1);
    unsigned char* block = r->target()->getBlockData(place.block);
    if (!block)
        throw CNotEnoughSpace("no block for an allocation extent descriptor");
    std::memset(block, 0, static_cast<std::size_t>(m_blockSize));
    writeTagHeader(block, tagid::AllocationExtent, m_volume->descriptorVersion(), m_volume->tagSerial(), 8);
    // The last slot of the current container moves into the new block and becomes the continuation.
    const std::size_t last = containerCount() - 1;
    unsigned char* slot = area(last) + lengthAD(last) - size;
    std::int64_t moved = 0;
    if (lengthAD(last) >= size && (get32(slot) & kLengthMask) != 0) {
        std::memcpy(block + 24, slot, static_cast<std::size_t>(size));
        moved = size;
    } else {
        slot = area(last) + lengthAD(last);
        setLengthAD(last, lengthAD(last) + size);
    }
    put32(block + 20, static_cast<std::uint32_t>(moved));
    writeDescriptor(slot, kContinuation | static_cast<std::uint32_t>(m_blockSize), place.region, place.block,
                    m_blockSize);
    m_extents.push_back({place, block, 0});
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::appendExtent(std::int32_t region, std::int64_t firstBlock, std::int64_t byteLength) {
    if (descriptorType() == adtype::Embedded)
        throw CFilesystemCorrupt("extents appended to a node with embedded data");
    const std::int64_t size = adSize(descriptorType());
    std::size_t container = containerCount() - 1;
    if (!(container == 0 && capacity(0) - lengthAD(0) >= 2 * size) &&
        !(container > 0 && capacity(container) - lengthAD(container) > 2 * size)) {
        addExtentBlock();
        container = containerCount() - 1;
    }
    unsigned char* d = area(container) + lengthAD(container);
    writeDescriptor(d, static_cast<std::uint32_t>(byteLength) & kLengthMask, region, firstBlock, byteLength);
    setLengthAD(container, lengthAD(container) + size);
    std::uint64_t length = informationLength() + static_cast<std::uint64_t>(byteLength);
    // Every extent but the last covers whole blocks: the one before the new one is rounded up.
    unsigned char* previous = nullptr;
    for (std::size_t c = container + 1; c-- > 0 && !previous;) {
        for (std::int64_t at = lengthAD(c) - size; at >= 0; at -= size) {
            unsigned char* p = area(c) + at;
            if (p == d || get32(p) >= kContinuation || (get32(p) & kLengthMask) == 0)
                continue;
            previous = p;
            break;
        }
    }
    if (previous) {
        const std::uint32_t word = get32(previous);
        const std::uint64_t old = word & kLengthMask;
        const std::uint64_t rounded = (old + static_cast<std::uint64_t>(m_blockSize) - 1) /
                                      static_cast<std::uint64_t>(m_blockSize) * static_cast<std::uint64_t>(m_blockSize);
        if (rounded != old) {
            put32(previous, (word & ~kLengthMask) | static_cast<std::uint32_t>(rounded));
            if (descriptorType() == adtype::Extended) {
                put32(previous + 4, static_cast<std::uint32_t>(rounded));
                put32(previous + 8, static_cast<std::uint32_t>(rounded));
            }
            length += rounded - old;
        }
    }
    setInformationLength(length);
}

template <class Entry, class Face>
std::vector<typename CFileBase<Entry, Face>::Extent> CFileBase<Entry, Face>::extents() const {
    std::vector<Extent> list;
    if (!m_entry || descriptorType() == adtype::Embedded)
        return list;
    const std::int64_t size = adSize(descriptorType());
    for (std::size_t container = 0; container < containerCount(); ++container) {
        const std::int64_t length = std::min(lengthAD(container), capacity(container));
        for (std::int64_t at = 0; at + size <= length; at += size) {
            const unsigned char* d = area(container) + at;
            const std::uint32_t word = get32(d);
            if (word >= kContinuation || (word & kLengthMask) == 0)
                continue;
            const Place p = descriptorPlace(d);
            const std::int64_t bytes = descriptorType() == adtype::Extended ? (get32(d + 4) & kLengthMask)
                                                                            : (word & kLengthMask);
            list.push_back({p.region, p.block, bytes});
        }
    }
    return list;
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::shrinkTo(std::int64_t blocks) {
    std::int64_t drop = blockCount() - blocks;
    const std::int64_t size = adSize(descriptorType());
    while (drop > 0) {
        const std::size_t c = containerCount() - 1;
        if (lengthAD(c) < size)
            throw CFilesystemCorrupt("the descriptors end before the blocks of a file");
        unsigned char* d = area(c) + lengthAD(c) - size;
        const std::uint32_t word = get32(d);
        if (word >= kContinuation)
            throw CFilesystemCorrupt("a continuation ends the descriptors of a file");
        const Place p = descriptorPlace(d);
        const std::int64_t length = descriptorType() == adtype::Extended ? (get32(d + 4) & kLengthMask)
                                                                         : (word & kLengthMask);
        const std::int64_t count = (length + m_blockSize - 1) / m_blockSize;
        IBlockBuffer* target = m_volume->region(p.region)->target();
        if (count > drop) {
            target->freeBlocks(p.block + count - drop, drop);
            const std::int64_t kept = (count - drop) * m_blockSize;
            put32(d, (word & ~kLengthMask) | static_cast<std::uint32_t>(kept));
            if (descriptorType() == adtype::Extended) {
                put32(d + 4, static_cast<std::uint32_t>(kept));
                put32(d + 8, static_cast<std::uint32_t>(kept));
            }
            drop = 0;
        } else {
            if (count > 0)
                target->freeBlocks(p.block, count);
            std::memset(d, 0, static_cast<std::size_t>(size));
            setLengthAD(c, lengthAD(c) - size);
            drop -= count;
        }
        if (c > 0 && lengthAD(c) == 0) {
            // An emptied allocation extent descriptor goes, and so does the continuation to it.
            const Container gone = m_extents.back();
            m_volume->region(gone.place.region)->target()->freeBlocks(gone.place.block, 1);
            m_extents.pop_back();
            const std::size_t before = c - 1;
            std::memset(area(before) + lengthAD(before) - size, 0, static_cast<std::size_t>(size));
            setLengthAD(before, lengthAD(before) - size);
            if (before == 0)
                m_entryFinishedEnd = std::min(m_entryFinishedEnd, lengthAD(0));
            else
                m_extents[before - 1].finishedEnd = std::min(m_extents[before - 1].finishedEnd, lengthAD(before));
        }
    }
}

// Sets the last extent so that the extents end exactly at `size`.
template <class Entry, class Face>
void CFileBase<Entry, Face>::setLastLength(std::uint64_t size) {
    const std::int64_t descriptor = adSize(descriptorType());
    std::uint64_t before = 0;
    unsigned char* last = nullptr;
    std::uint64_t lastLength = 0;
    for (std::size_t container = 0; container < containerCount(); ++container) {
        for (std::int64_t at = 0; at + descriptor <= lengthAD(container); at += descriptor) {
            unsigned char* d = area(container) + at;
            const std::uint32_t word = get32(d);
            if (word >= kContinuation || (word & kLengthMask) == 0)
                continue;
            if (last)
                before += lastLength;
            last = d;
            lastLength = descriptorType() == adtype::Extended ? (get32(d + 4) & kLengthMask) : (word & kLengthMask);
        }
    }
    if (!last)
        return;
    const std::uint32_t length = static_cast<std::uint32_t>(size - before);
    put32(last, (get32(last) & ~kLengthMask) | length);
    if (descriptorType() == adtype::Extended) {
        put32(last + 4, length);
        put32(last + 8, length);
    }
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::setSize(std::uint64_t size) {
    if (descriptorType() == adtype::Embedded) {
        if (static_cast<std::int64_t>(size) > descriptorAreaCapacity()) {
            CEnumExtentsVector taken = m_volume->allocateExtents(m_place.region, static_cast<std::int64_t>(size));
            const std::vector<unsigned char> saved(area(0), area(0) + lengthAD(0));
            const std::uint64_t position = m_position;
            setDescriptorType(adtype::Short);
            addExtents(taken);
            setInformationLength(size);
            setLastLength(size);
            m_position = 0;
            if (!saved.empty())
                write(saved.data(), static_cast<std::int64_t>(saved.size()));
            m_position = std::min<std::uint64_t>(position, size);
            return;
        }
        const std::int64_t old = lengthAD(0);
        if (static_cast<std::int64_t>(size) > old)
            std::memset(area(0) + old, 0, static_cast<std::size_t>(static_cast<std::int64_t>(size) - old));
        setLengthAD(0, static_cast<std::int64_t>(size));
        setInformationLength(size);
        m_position = std::min<std::uint64_t>(m_position, size);
        return;
    }
    const std::int64_t wanted = static_cast<std::int64_t>((size + static_cast<std::uint64_t>(m_blockSize) - 1) /
                                                          static_cast<std::uint64_t>(m_blockSize));
    const std::int64_t current = blockCount();
    if (wanted > current) {
        // The last extent is completed to whole blocks first, then the missing blocks are added.
        setLastLength(static_cast<std::uint64_t>(current) * static_cast<std::uint64_t>(m_blockSize));
        setInformationLength(static_cast<std::uint64_t>(current) * static_cast<std::uint64_t>(m_blockSize));
        CEnumExtentsVector taken = m_volume->allocateExtents(m_place.region, (wanted - current) * m_blockSize);
        addExtents(taken);
    } else if (wanted < current) {
        shrinkTo(wanted);
    }
    setInformationLength(size);
    setLastLength(size);
    m_position = std::min<std::uint64_t>(m_position, size);
}

template <class Entry, class Face>
bool CFileBase<Entry, Face>::locate(const std::vector<Extent>& list, std::uint64_t at, std::size_t& index,
                                    std::uint64_t& inside) const {
    std::uint64_t start = 0;
    for (index = 0; index < list.size(); ++index) {
        const std::uint64_t length = static_cast<std::uint64_t>(list[index].length);
        if (at < start + length) {
            inside = at - start;
            return true;
        }
        start += length;
    }
    return false;
}

// Moves bytes between the caller and the data blocks: whole blocks directly, partial first and
// last blocks through the calling thread's scratch block.
template <class Entry, class Face>
void CFileBase<Entry, Face>::transfer(void* bytes, std::int64_t length, bool writing) {
    auto* p = static_cast<unsigned char*>(bytes);
    const std::vector<Extent> list = extents();
    const std::uint64_t blockSize = static_cast<std::uint64_t>(m_blockSize);
    while (length > 0) {
        std::size_t index = 0;
        std::uint64_t inside = 0;
        if (!locate(list, m_position, index, inside))
            throw CFilesystemCorrupt("the extents of a file end before its data");
        const Extent& e = list[index];
        IBlockBuffer* target = m_volume->region(e.region)->target();
        const std::int64_t block = e.block + static_cast<std::int64_t>(inside / blockSize);
        const std::uint64_t within = inside % blockSize;
        const std::uint64_t leftInExtent = static_cast<std::uint64_t>(e.length) - inside;
        std::uint64_t n = 0;
        if (within != 0 || static_cast<std::uint64_t>(length) < blockSize || leftInExtent < blockSize) {
            n = std::min<std::uint64_t>({blockSize - within, static_cast<std::uint64_t>(length), leftInExtent});
            unsigned char* scratch = m_volume->scratchBlock();
            target->read(block, scratch, 1);
            if (writing) {
                std::memcpy(scratch + within, p, static_cast<std::size_t>(n));
                target->write(block, scratch, 1);
            } else {
                std::memcpy(p, scratch + within, static_cast<std::size_t>(n));
            }
        } else {
            const std::uint64_t blocks = std::min(static_cast<std::uint64_t>(length), leftInExtent) / blockSize;
            n = blocks * blockSize;
            if (writing)
                target->write(block, p, static_cast<std::int64_t>(blocks));
            else
                target->read(block, p, static_cast<std::int64_t>(blocks));
        }
        p += n;
        length -= static_cast<std::int64_t>(n);
        m_position += n;
    }
}

template <class Entry, class Face>
std::int64_t CFileBase<Entry, Face>::read(void* bytes, std::int64_t length) {
    flush();
    const std::uint64_t available = informationLength() - std::min(informationLength(), m_position);
    length = std::min<std::int64_t>(length, static_cast<std::int64_t>(available));
    if (length <= 0)
        return 0;
    if (descriptorType() == adtype::Embedded) {
        std::memcpy(bytes, area(0) + m_position, static_cast<std::size_t>(length));
        m_position += static_cast<std::uint64_t>(length);
        return length;
    }
    transfer(bytes, length, false);
    return length;
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::write(const void* bytes, std::int64_t length) {
    flush();
    if (length <= 0)
        return;
    if (m_position + static_cast<std::uint64_t>(length) > informationLength())
        setSize(m_position + static_cast<std::uint64_t>(length));
    if (descriptorType() == adtype::Embedded) {
        std::memcpy(area(0) + m_position, bytes, static_cast<std::size_t>(length));
        m_position += static_cast<std::uint64_t>(length);
        return;
    }
    transfer(const_cast<void*>(bytes), length, true);
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::flush() {
    if (m_behindStart < 0 || m_behindValid == 0) {
        m_behindStart = -1;
        return;
    }
    const std::uint64_t position = m_position;
    const std::int64_t start = m_behindStart;
    const std::int64_t valid = m_behindValid;
    m_behindStart = -1;
    m_behindValid = 0;
    m_position = static_cast<std::uint64_t>(start);
    try {
        transfer(m_behind.data(), valid, true);
    } catch (...) {
        m_position = position;
        throw;
    }
    m_position = position;
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::bufferedWrite(const void* bytes, std::int64_t length) {
    if (length <= 0)
        return;
    if (m_position + static_cast<std::uint64_t>(length) > informationLength())
        setSize(m_position + static_cast<std::uint64_t>(length));
    if (descriptorType() == adtype::Embedded) {
        std::memcpy(area(0) + m_position, bytes, static_cast<std::size_t>(length));
        m_position += static_cast<std::uint64_t>(length);
        return;
    }
    const auto* p = static_cast<const unsigned char*>(bytes);
    const std::int64_t blockSize = m_blockSize;
    m_behind.resize(static_cast<std::size_t>(blockSize));
    while (length > 0) {
        const std::int64_t blockStart = static_cast<std::int64_t>(m_position) / blockSize * blockSize;
        if (m_behindStart != blockStart) {
            flush();
            const std::int64_t within = static_cast<std::int64_t>(m_position) - blockStart;
            const std::int64_t blockBytes =
                std::min<std::int64_t>(blockSize, static_cast<std::int64_t>(informationLength()) - blockStart);
            if (!(within == 0 && length >= blockBytes)) {
                // The block's present bytes first, unless this piece covers all of it.
                const std::uint64_t position = m_position;
                m_position = static_cast<std::uint64_t>(blockStart);
                transfer(m_behind.data(), blockBytes, false);
                m_position = position;
            }
            m_behindStart = blockStart;
            m_behindValid = blockBytes;
        } else {
            // The file may have grown since the block was taken in: the new bytes read as zeros.
            const std::int64_t blockBytes =
                std::min<std::int64_t>(blockSize, static_cast<std::int64_t>(informationLength()) - blockStart);
            if (blockBytes > m_behindValid) {
                std::memset(m_behind.data() + m_behindValid, 0, static_cast<std::size_t>(blockBytes - m_behindValid));
                m_behindValid = blockBytes;
            }
        }
        const std::int64_t within = static_cast<std::int64_t>(m_position) - blockStart;
        const std::int64_t n = std::min(length, m_behindValid - within);
        std::memcpy(m_behind.data() + within, p, static_cast<std::size_t>(n));
        p += n;
        length -= n;
        m_position += static_cast<std::uint64_t>(n);
    }
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::seek(std::int64_t offset, int whence) {
    std::int64_t base = 0;
    if (whence == 1)
        base = static_cast<std::int64_t>(m_position);
    else if (whence == 2)
        base = static_cast<std::int64_t>(informationLength());
    const std::int64_t target = base + offset;
    if (target < 0 || static_cast<std::uint64_t>(target) > informationLength())
        throw CException("a seek outside the file");
    m_position = static_cast<std::uint64_t>(target);
}

template <class Entry, class Face>
void CFileBase<Entry, Face>::remove() {
    const Place place = m_place;
    setSize(0);
    close();
    if (CLayoutRegion* r = m_volume->region(place.region))
        r->target()->freeBlocks(place.block, 1);
}

template class CFileBase<FileEntry, IFile>;
template class CFileBase<ExtendedFileEntry, IExtendedFile>;

}  // namespace fs::udf
