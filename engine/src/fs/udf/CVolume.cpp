// The UDF volume builder: regions, descriptor sequences, anchors, partition, metadata files, fix-ups.
#include "fs/udf/CVolume.h"

#include "fs/CException.h"
#include "fs/CNotEnoughSpace.h"
#include "fs/CUnsupported.h"
#include "fs/udf/CFileBase.h"
#include "fs/udf/TDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace fs::udf {

namespace udfvolume {

constexpr std::int32_t kLogicalVolumeMaps = 440;

}  // namespace udfvolume

CVolume::CVolume() {
    m_label = u"My Files";
    m_implementation = u"*CORVANE";
    m_application = u"*CORVANE";
}

CVolume::~CVolume() { releaseRoot(); }

void CVolume::releaseRoot() {
    if (m_root) {
        m_root->release();
        m_root = nullptr;
    }
}

void CVolume::setLabel(std::u16string_view label, int compressionId) {
    m_label = label;
    m_labelCompression = compressionId;
}

void CVolume::setImplementationUse(const void* bytes, std::size_t length) {
    if (length > 64)
        throw CUnsupported("implementation use longer than 64 bytes");
    const auto* p = static_cast<const unsigned char*>(bytes);
    m_implementationUse.assign(p, p + length);
}

CLayoutRegion* CVolume::region(std::int32_t index) const {
    if (index == -1)
        return m_volume;
    if (index < 0 || index > 2)
        return nullptr;
    return m_partitions[static_cast<std::size_t>(index)];
}

std::int32_t CVolume::regionIndexOf(const CLayoutRegion* r) const {
    for (std::size_t i = 0; i < m_partitions.size(); ++i)
        if (m_partitions[i] == r)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::uint16_t CVolume::partitionReference(std::int32_t r) const {
    return r == kDirectoryRegion && m_metadata ? 1 : 0;
}

std::pair<std::uint16_t, std::uint32_t> CVolume::partitionAddress(std::int32_t index, std::int64_t block) const {
    const std::uint16_t reference = partitionReference(index);
    const CLayoutRegion* home = reference == 1 ? m_partitions[kDirectoryRegion] : m_partitions[kPhysicalRegion];
    const CLayoutRegion* r = region(index);
    std::int64_t b = block;
    while (r && r != home) {
        b += std::max<std::int64_t>(r->position(), 0);
        r = r->parent();
    }
    if (home == m_partitions[kPhysicalRegion] && m_partitionStart >= 0 && r)
        b = r->absoluteBlock(b) - m_partitionStart;
    return {reference, static_cast<std::uint32_t>(b)};
}

std::int64_t CVolume::absoluteBlock(std::int32_t index, std::int64_t block) const {
    const CLayoutRegion* r = region(index);
    return r ? r->absoluteBlock(block) : block;
}

std::int64_t CVolume::partitionStartFor(std::int32_t index) const {
    if (index == kDirectoryRegion && m_metadata)
        return m_partitions[kDirectoryRegion]->absoluteBlock(0);
    return m_partitionStart;
}

std::uint64_t CVolume::takeUniqueId() {
    const std::uint64_t id = m_nextUniqueId++;
    if ((m_nextUniqueId & 0xFFFFFFFFu) < 16)
        m_nextUniqueId = (m_nextUniqueId & ~std::uint64_t{0xFFFFFFFFu}) | 16;
    return id;
}

unsigned char* CVolume::scratchBlock() {
    if (!m_scratch)
        m_scratch = std::make_unique<CThreadBlockCache>(static_cast<std::size_t>(m_blockSize));
    return m_scratch->block();
}

void CVolume::writeImplementationId(unsigned char* field) const {
    unsigned char suffix[8] = {m_osClass, m_osIdentifier, 0, 0, 0, 0, 0, 0};
    put16(suffix + 2, m_implementationWord1);
    put16(suffix + 4, m_implementationWord2);
    std::string text;
    for (char16_t c : m_implementation)
        text.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    writeEntityId(field, text, suffix);
}

void CVolume::writeDomainId(unsigned char* field) const {
    unsigned char suffix[8] = {};
    put16(suffix, m_revision);
    suffix[2] = static_cast<unsigned char>(m_protection & 3);
    writeEntityId(field, "*OSTA UDF Compliant", suffix);
}

// An identifier whose suffix is the revision and the operating system.
void CVolume::writeEntity(unsigned char* field, const char* identifier) const {
    unsigned char suffix[8] = {};
    put16(suffix, m_revision);
    suffix[2] = m_osClass;
    suffix[3] = m_osIdentifier;
    writeEntityId(field, identifier, suffix);
}

unsigned char* CVolume::blockOf(CLayoutRegion* r, std::int64_t block) {
    unsigned char* data = r->target()->getBlockData(block);
    if (!data)
        throw CException("a descriptor block of the UDF volume is missing");
    return data;
}

Place CVolume::allocateBlocks(std::int32_t index, std::int64_t length, std::int64_t preferred, bool zeroFill) {
    CLayoutRegion* r = region(index);
    const std::int64_t count = std::max<std::int64_t>((length + m_blockSize - 1) / m_blockSize, 1);
    const std::int64_t first = r ? r->target()->allocate(count, blockstate::Allocated, preferred, -1) : -1;
    if (first < 0)
        throw CNotEnoughSpace("no free blocks for a UDF structure");
    if (zeroFill)
        r->target()->materialize(first, count);
    return {index, first};
}

CEnumExtentsVector CVolume::allocateExtents(std::int32_t index, std::int64_t length) {
    CLayoutRegion* r = region(index);
    if (!r)
        throw CNotEnoughSpace("no such partition region");
    const std::int64_t needed = (length + m_blockSize - 1) / m_blockSize;
    CEnumExtentsVector list;
    std::int64_t bytesLeft = length;
    std::int64_t blocksLeft = needed;
    std::unique_ptr<IBlockBuffer::IEnum> free(r->target()->enumerate(nullptr, blockstate::Free));
    for (; free->isValid() && blocksLeft > 0; free->next()) {
        std::int64_t first = free->getFirstBlock();
        const std::int64_t count = std::min(free->getBlockCount(), blocksLeft);
        std::int64_t take = std::min(bytesLeft, count * m_blockSize);
        blocksLeft -= count;
        while (take > 0) {
            const std::int64_t piece = std::min(take, largestExtent());
            const std::int64_t blocks = (piece + m_blockSize - 1) / m_blockSize;
            list.append({index, first, piece, blocks, 0});
            first += blocks;
            take -= piece;
            bytesLeft -= piece;
        }
    }
    if (blocksLeft > 0)
        throw CNotEnoughSpace("no room for the extents of a UDF file");
    for (const ExtentRecord& e : list.extents())
        r->target()->allocateAt(e.firstBlock, e.blockCount, r->target(), blockstate::Allocated);
    list.reset();
    return list;
}

IDirectory* CVolume::createDirectory() {
    if (m_revision < 0x0200)
        return new CDirectory(this);
    return new CExtendedDirectory(this);
}

IFile* CVolume::createFile() {
    if (m_revision < 0x0200)
        return new CFile(this);
    return new CExtendedFile(this);
}

CLayoutRegion* CVolume::makeFixedChild(CLayoutRegion* parent, const char* name, std::int32_t key,
                                       std::int64_t position, std::int64_t size, std::int64_t zeroFilled) {
    CLayoutRegion* child = parent->createChild(name, key);
    if (position >= 0)
        child->setRequestedPosition(position);
    child->setRequestedSize(size);
    child->target()->allocateAt(0, size, 0);
    if (zeroFilled > 0)
        child->target()->materialize(0, zeroFilled);
    return child;
}

void CVolume::layout(CLayoutRegion* root, std::int64_t startBlock, std::int64_t partitionOffset,
                     std::uint32_t predecessorLocation, std::int64_t alignment, std::uint32_t protection,
                     std::uint32_t options, const std::string& partitionType) {
    releaseRoot();
    m_anchors.clear();
    m_partitions = {};
    m_volume = m_volumeRecognition = m_mainSequence = m_integrity = m_mainData = m_follows = m_reserveSequence = nullptr;
    m_rootRegion = root;
    m_blockSize = root->target()->getBlockSize();
    m_scratch.reset();
    m_nextUniqueId = 16;
    m_fileCount = m_directoryCount = 0;
    m_partitionStart = m_partitionEnd = -1;
    m_rootFinished = false;
    m_allocations = {};
    m_metadata = partitionType == kMetadataPartition;
    if (!(options & kLayoutRequired))
        throw CUnsupported("the UDF layout needs option flag 1");
    m_startBlock = startBlock;
    m_partitionOffset = partitionOffset;
    m_alignment = alignment;
    m_predecessor = predecessorLocation;
    m_protection = protection;
    m_options = options;
    m_descriptorVersion = m_revision >= 0x0200 ? 3 : 2;
    m_tagSerial = m_revision <= 0x0200 ? 1 : 0;

    const std::time_t now = std::time(nullptr);
    std::srand(static_cast<unsigned>(now));
    char text[17];
    std::snprintf(text, sizeof text, "%08X%08X", static_cast<unsigned>(now & 0xFFFFFFFF),
                  static_cast<unsigned>(std::rand()));
    m_volumeSetText = text;
    m_volumeSetIdentifier.assign(m_volumeSetText.begin(), m_volumeSetText.end());

    root->setPosition(0);
    m_volume = root->createWindow("VOLUME", startBlock);
    CLayoutRegion* anchor = makeFixedChild(m_volume, "ANCHOR256", 0xffff, 256, 1, 1);
    if (!anchor->place())
        throw CNotEnoughSpace("block 256 of the volume is taken");
    m_anchors.push_back(anchor);
    if (options & kStandalone) {
        if (!makeFixedChild(m_volume, "SYSTEMAREA", 0xffff, 0, 16, 0)->place())
            throw CNotEnoughSpace("the system area is taken");
        m_volumeRecognition = makeFixedChild(m_volume, "VOLREC", 0xffff, 16, 4, 4);
        if (!m_volumeRecognition->place())
            throw CNotEnoughSpace("the volume recognition area is taken");
    }
    m_mainSequence = makeFixedChild(m_volume, "VOLDESCSEQ", 0xfffe, -1, 16, 16);
    if (!m_mainSequence->place())
        throw CNotEnoughSpace("no room for the volume descriptor sequence");
    m_mainSequenceBlock = m_mainSequence->absoluteBlock(0);
    m_integrity = makeFixedChild(m_volume, "INTEGRITYSEQ", 0xfff1, -1, 4, 2);
    if (!m_integrity->place())
        throw CNotEnoughSpace("no room for the integrity sequence");
    m_mainData = root->createWindow("MAINDATA", 0);
    m_follows = root->createChild("FOLLOWS MAINDATA", -1);
    m_reserveSequence = makeFixedChild(m_follows, "SECONDARY VOLDESCSEQ", -2, -1, 16, 16);
    CLayoutRegion* group = makeFixedChild(m_follows, "ANCHOR GROUP N-256", -65535, -1, alignment + 256, alignment + 256);
    for (std::int64_t i = 0; i < 2 * alignment; ++i)
        m_anchors.push_back(group->createWindow("ANCHOR N-256", i, 1));
    // One more anchor closes the volume, so that its last block N holds one as well: readers
    // such as 7-Zip look for it there.
    m_anchors.push_back(makeFixedChild(m_follows, "ANCHOR N", -1, -1, 1, 1));

    if (partitionType != kPhysicalPartition && partitionType != kMetadataPartition)
        throw CUnsupported("an unknown UDF partition type");
    CLayoutRegion* physical = root->createWindow("PHYSICAL PART", 0);
    const std::int64_t partitionFirst = startBlock + partitionOffset;
    m_partitionStart = partitionFirst;
    const std::int64_t w = m_metadata ? std::max<std::int64_t>(alignment, 32) : 0;
    m_partitions = {physical, physical->createWindow("DIR PART", partitionFirst + w),
                    physical->createWindow("FILE PART", partitionFirst + w)};
    if (m_revision > 0x024F) {
        physical->setAlignment(alignment);
        m_partitions[kDirectoryRegion]->setAlignment(alignment);
    }
    m_regionReaders.clear();
    m_regionReaders.setDefault(m_volume->target());
    for (CLayoutRegion* r : m_partitions)
        m_regionReaders.add(r->target());

    if (m_metadata)
        m_allocations.metadataFile = allocateBlocks(kPhysicalRegion, m_blockSize, partitionFirst, true);
    m_allocations.fileSet = allocateBlocks(kDirectoryRegion, 2 * m_blockSize, -1, true);
    m_rootIcb = allocateBlocks(kDirectoryRegion, m_blockSize, -1, true);
    m_root = createDirectory();
    countDirectories(1);
    m_root->open(m_rootIcb.region, m_rootIcb.block, openflag::Create);
    m_root->setUniqueId(0);
}

bool CVolume::finishRoot() {
    if (m_root)
        m_root->finish();
    if (!m_partitions[kDirectoryRegion]->layout())
        return false;
    if (m_metadata && m_accessType != 1) {
        const std::int64_t partitionFirst = m_startBlock + m_partitionOffset;
        m_allocations.bitmapFile = allocateBlocks(kPhysicalRegion, m_blockSize, partitionFirst, true);
        m_allocations.bitmapBytes = (m_partitions[kDirectoryRegion]->size() + 7) / 8 + 24;
        m_allocations.bitmap = allocateBlocks(kPhysicalRegion, m_allocations.bitmapBytes, partitionFirst, true);
    } else {
        m_allocations.bitmapBytes = 0;
    }
    m_rootFinished = true;
    return true;
}

void CVolume::writeVolumeRecognition(CLayoutRegion* r) {
    static constexpr const char* kIds[3] = {"BEA01", nullptr, "TEA01"};
    for (int i = 0; i < 4; ++i) {
        unsigned char* d = blockOf(r, i);
        std::memset(d, 0, static_cast<std::size_t>(m_blockSize));
        if (i == 3)
            continue;
        const char* id = i == 1 ? (m_descriptorVersion >= 3 ? "NSR03" : "NSR02") : kIds[i];
        d[0] = 0;
        std::memcpy(d + 1, id, 5);
        d[6] = 1;
    }
}

void CVolume::writeDescriptorSequence(CLayoutRegion* r) {
    const std::uint16_t v = m_descriptorVersion;
    const std::uint16_t s = m_tagSerial;
    for (std::int64_t i = 0; i < 6; ++i)
        std::memset(blockOf(r, i), 0, static_cast<std::size_t>(m_blockSize));

    unsigned char* pvd = blockOf(r, 0);
    writeTagHeader(pvd, tagid::PrimaryVolume, v, s, 496);
    put32(pvd + 16, 0);
    put32(pvd + 20, 0);
    writeDString(pvd + 24, 32, m_label, m_labelCompression);
    put16(pvd + 56, 1);
    put16(pvd + 58, 1);
    put16(pvd + 60, 2);
    put16(pvd + 62, 3);
    put32(pvd + 64, 1);
    put32(pvd + 68, 1);
    writeDString(pvd + 72, 128, m_volumeSetIdentifier, 8);
    writeCharset(pvd + 200);
    writeCharset(pvd + 264);
    std::string application;
    for (char16_t c : m_application)
        application.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    writeEntityId(pvd + 344, application, nullptr);
    std::memcpy(pvd + 376, m_recordingTime.data(), 12);
    writeImplementationId(pvd + 388);
    put32(pvd + 484, m_predecessor);
    put16(pvd + 488, 0);
    r->addFixUp(0, m_blockSize, 0, this, &CVolume::implementationUseFixUp);
    r->addFixUp(0, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* lvd = blockOf(r, 1);
    writeTagHeader(lvd, tagid::LogicalVolume, v, s, m_metadata ? 494 : 430);
    put32(lvd + 16, 1);
    writeCharset(lvd + 20);
    writeDString(lvd + 84, 128, m_label, m_labelCompression);
    put32(lvd + 212, static_cast<std::uint32_t>(m_blockSize));
    writeDomainId(lvd + 216);
    put32(lvd + 264, m_metadata ? 70 : 6);
    put32(lvd + 268, m_metadata ? 2 : 1);
    writeImplementationId(lvd + 272);
    unsigned char* map = lvd + udfvolume::kLogicalVolumeMaps;
    map[0] = 1;
    map[1] = 6;
    put16(map + 2, 1);
    put16(map + 4, 0);
    if (m_metadata) {
        unsigned char* meta = map + 6;
        meta[0] = 2;
        meta[1] = 64;
        writeEntity(meta + 4, "*UDF Metadata Partition");
        put16(meta + 36, 1);
        put16(meta + 38, 0);
        put32(meta + 52, static_cast<std::uint32_t>(std::max<std::int64_t>(m_alignment, 32)));
        put16(meta + 56, static_cast<std::uint16_t>(std::max<std::int64_t>(m_alignment, 32)));
        meta[58] = 0;
    }
    r->addFixUp(1, m_blockSize, 0, this, &CVolume::logicalVolumeFixUp);
    r->addFixUp(1, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* usd = blockOf(r, 2);
    writeTagHeader(usd, tagid::UnallocatedSpace, v, s, 8);
    put32(usd + 16, 2);
    r->addFixUp(2, m_blockSize, 0, this, &CVolume::unallocatedFixUp);
    r->addFixUp(2, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* pd = blockOf(r, 3);
    writeTagHeader(pd, tagid::Partition, v, s, 496);
    put32(pd + 16, 3);
    put16(pd + 20, 1);
    put16(pd + 22, 0);
    writeEntityId(pd + 24, m_descriptorVersion >= 3 ? "+NSR03" : "+NSR02", nullptr);
    put32(pd + 184, m_accessType);
    writeImplementationId(pd + 196);
    r->addFixUp(3, m_blockSize, 0, this, &CVolume::partitionFixUp);
    r->addFixUp(3, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* iuvd = blockOf(r, 4);
    writeTagHeader(iuvd, tagid::ImplementationUse, v, s, 496);
    put32(iuvd + 16, 4);
    writeEntity(iuvd + 20, "*UDF LV Info");
    writeCharset(iuvd + 52);
    writeDString(iuvd + 116, 128, m_label, m_labelCompression);
    writeImplementationId(iuvd + 352);
    r->addFixUp(4, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* td = blockOf(r, 5);
    writeTagHeader(td, tagid::Terminating, v, s, 496);
    r->addFixUp(5, m_blockSize, 0, this, &CVolume::tagFixUp);
}

void CVolume::writeFileSet() {
    CLayoutRegion* r = region(m_allocations.fileSet.region);
    const std::int64_t block = m_allocations.fileSet.block;
    unsigned char* fsd = blockOf(r, block);
    std::memset(fsd, 0, static_cast<std::size_t>(m_blockSize));
    writeTagHeader(fsd, tagid::FileSet, m_descriptorVersion, m_tagSerial, 496);
    std::memcpy(fsd + 16, m_recordingTime.data(), 12);
    put16(fsd + 28, 3);
    put16(fsd + 30, 3);
    put32(fsd + 32, 1);
    put32(fsd + 36, 1);
    writeCharset(fsd + 48);
    writeDString(fsd + 112, 128, m_label, m_labelCompression);
    writeCharset(fsd + 240);
    writeDString(fsd + 304, 32, m_label, m_labelCompression);
    writeDomainId(fsd + 416);
    r->addFixUp(block, m_blockSize, 0, this, &CVolume::rootIcbFixUp);
    r->addFixUp(block, m_blockSize, 0, this, &CVolume::tagFixUp);

    unsigned char* td = blockOf(r, block + 1);
    std::memset(td, 0, static_cast<std::size_t>(m_blockSize));
    writeTagHeader(td, tagid::Terminating, m_descriptorVersion, m_tagSerial, 496);
    r->addFixUp(block + 1, m_blockSize, 0, this, &CVolume::tagFixUp);
}

void CVolume::writeIntegrity() {
    unsigned char* lvid = blockOf(m_integrity, 0);
    std::memset(lvid, 0, static_cast<std::size_t>(m_blockSize));
    writeTagHeader(lvid, tagid::Integrity, m_descriptorVersion, m_tagSerial, m_metadata ? 126 : 118);
    m_integrity->addFixUp(0, m_blockSize, 0, this, &CVolume::integrityFixUp);
    m_integrity->addFixUp(0, m_blockSize, 0, this, &CVolume::tagFixUp);
    unsigned char* td = blockOf(m_integrity, 1);
    std::memset(td, 0, static_cast<std::size_t>(m_blockSize));
    writeTagHeader(td, tagid::Terminating, m_descriptorVersion, m_tagSerial, 496);
    m_integrity->addFixUp(1, m_blockSize, 0, this, &CVolume::tagFixUp);
}

void CVolume::writeAnchors() {
    for (CLayoutRegion* anchor : m_anchors) {
        unsigned char* d = blockOf(anchor, 0);
        std::memset(d, 0, 512);
        writeTagHeader(d, tagid::AnchorPointer, m_descriptorVersion, m_tagSerial, 496);
        anchor->addFixUp(0, m_blockSize, 0, this, &CVolume::anchorFixUp);
        anchor->addFixUp(0, m_blockSize, 0, this, &CVolume::tagFixUp);
    }
}

void CVolume::writeMetadataFiles() {
    CLayoutRegion* directories = m_partitions[kDirectoryRegion];
    auto makeFile = [&](Place at, std::uint8_t type, bool whole) {
        CExtendedFile file(this);
        file.open(at.region, at.block, openflag::Create);
        file.setDescriptorType(adtype::Short);
        file.setLinkCount(0);
        file.setFileType(type);
        file.setModificationTime(m_recordingTime);
        file.setAccessTime(m_recordingTime);
        file.setAttributeTime(m_recordingTime);
        file.setCreationTime(m_recordingTime);
        // Metadata files are no files of the tree: they carry unique id 0, as readers check.
        file.setUniqueId(0);
        if (whole) {
            std::int64_t first = directories->position();
            std::int64_t bytes = directories->size() * m_blockSize;
            while (bytes > 0) {
                const std::int64_t piece = std::min(bytes, largestExtent() / m_blockSize * m_blockSize);
                file.appendExtent(kPhysicalRegion, first, piece);
                first += piece / m_blockSize;
                bytes -= piece;
            }
        } else {
            file.appendExtent(m_allocations.bitmap.region, m_allocations.bitmap.block, m_allocations.bitmapBytes);
        }
        file.finish();
    };
    makeFile(m_allocations.metadataFile, filetype::MetadataFile, true);
    makeFile(m_allocations.metadataMirror, filetype::MetadataMirrorFile, true);
    if (m_allocations.bitmapBytes > 0) {
        makeFile(m_allocations.bitmapFile, filetype::MetadataBitmapFile, false);
        CLayoutRegion* r = region(m_allocations.bitmap.region);
        unsigned char* d = blockOf(r, m_allocations.bitmap.block);
        std::memset(d, 0, static_cast<std::size_t>(m_blockSize));
        writeTagHeader(d, tagid::SpaceBitmap, m_descriptorVersion, m_tagSerial, 8);
        const std::int64_t bits = directories->size();
        put32(d + 16, static_cast<std::uint32_t>(bits));
        put32(d + 20, static_cast<std::uint32_t>((bits + 7) / 8));
        r->addFixUp(m_allocations.bitmap.block, m_blockSize, 0, this, &CVolume::tagFixUp);
    }
}

void CVolume::finish() {
    if (!m_rootFinished && !finishRoot())
        throw CException("the directories of the UDF volume could not be laid out");
    if (m_root)
        m_root->finish();
    if (m_volumeRecognition)
        writeVolumeRecognition(m_volumeRecognition);
    m_recordingTime = timestampNow();
    writeFileSet();
    writeIntegrity();
    writeDescriptorSequence(m_mainSequence);
    writeDescriptorSequence(m_reserveSequence);
    writeAnchors();

    CLayoutRegion* physical = m_partitions[kPhysicalRegion];
    if (!m_mainData->place())
        throw CException("the main data of the UDF volume could not be placed");
    const std::int64_t usedEnd = physical->endOfUsedBlocks();
    if (usedEnd >= 0)
        m_partitionEnd = std::max(m_partitionEnd, physical->absoluteBlock(usedEnd));
    if (m_metadata) {
        m_allocations.metadataMirror =
            allocateBlocks(kPhysicalRegion, m_blockSize, std::max<std::int64_t>(m_partitionEnd, 0) + m_startBlock, true);
        writeMetadataFiles();
    }
    if (!physical->layout() || !m_follows->placeAtOrAfter(physical->position() + physical->size()) ||
        !m_rootRegion->layout())
        throw CException("the UDF volume could not be laid out");
    m_partitionEnd = std::max(m_partitionEnd, physical->absoluteBlock(physical->size()));
    const std::int64_t firstUsed = physical->firstUsedBlock();
    const std::int64_t first = firstUsed >= 0 ? physical->absoluteBlock(firstUsed) : m_startBlock + m_partitionOffset;
    m_partitionStart = m_partitionStart < 0 ? first : std::min(m_partitionStart, first);
    m_rootRegion->runFixUps();
    m_rootRegion->clearFixUps();
}

// ---- fix-ups ----

void CVolume::tagFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t offset) {
    unsigned char* data = r->target()->getBlockData(block);
    if (!data)
        return;
    const std::int32_t index = volume->regionIndexOf(r);
    const std::uint32_t location = index >= 0 ? volume->partitionAddress(index, block).second
                                              : static_cast<std::uint32_t>(r->absoluteBlock(block));
    finishTag(data + offset, location);
}

void CVolume::anchorFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    put32(d + 16, static_cast<std::uint32_t>(volume->m_mainSequence->size() * volume->m_blockSize));
    put32(d + 20, static_cast<std::uint32_t>(volume->m_mainSequence->absoluteBlock(0)));
    put32(d + 24, static_cast<std::uint32_t>(volume->m_reserveSequence->size() * volume->m_blockSize));
    put32(d + 28, static_cast<std::uint32_t>(volume->m_reserveSequence->absoluteBlock(0)));
}

void CVolume::rootIcbFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    const auto address = volume->partitionAddress(volume->m_rootIcb.region, volume->m_rootIcb.block);
    put32(d + 400, static_cast<std::uint32_t>(volume->m_blockSize) & kLengthMask);
    put32(d + 404, address.second);
    put16(d + 408, address.first);
}

void CVolume::logicalVolumeFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    const auto fileSet = volume->partitionAddress(volume->m_allocations.fileSet.region, volume->m_allocations.fileSet.block);
    put32(d + 248, static_cast<std::uint32_t>(volume->m_blockSize));
    put32(d + 252, fileSet.second);
    put16(d + 256, fileSet.first);
    put32(d + 432, static_cast<std::uint32_t>(volume->m_integrity->size() * volume->m_blockSize));
    put32(d + 436, static_cast<std::uint32_t>(volume->m_integrity->absoluteBlock(0)));
    if (volume->m_metadata) {
        unsigned char* meta = d + udfvolume::kLogicalVolumeMaps + 6;
        const Allocations& a = volume->m_allocations;
        put32(meta + 40, volume->partitionAddress(a.metadataFile.region, a.metadataFile.block).second);
        put32(meta + 44, volume->partitionAddress(a.metadataMirror.region, a.metadataMirror.block).second);
        put32(meta + 48, a.bitmapBytes == 0 ? 0xFFFFFFFFu
                                            : volume->partitionAddress(a.bitmapFile.region, a.bitmapFile.block).second);
    }
}

void CVolume::integrityFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    std::memcpy(d + 16, volume->m_recordingTime.data(), 12);
    put32(d + 28, 1);
    put64(d + 40, volume->m_nextUniqueId);
    const std::uint32_t partitions = volume->m_metadata ? 2 : 1;
    put32(d + 72, partitions);
    put32(d + 76, 46);
    unsigned char* sizes = d + 80 + 4 * partitions;
    CLayoutRegion* physical = volume->m_partitions[kPhysicalRegion];
    const std::int64_t physicalSize = volume->m_partitionStart > 0 ? volume->m_partitionEnd - volume->m_partitionStart
                                                                   : physical->size();
    put32(sizes, static_cast<std::uint32_t>(physicalSize));
    if (volume->m_metadata)
        put32(sizes + 4, static_cast<std::uint32_t>(volume->m_partitions[kDirectoryRegion]->size()));
    unsigned char* use = d + 80 + 8 * partitions;
    volume->writeImplementationId(use);
    put32(use + 32, static_cast<std::uint32_t>(volume->m_fileCount));
    put32(use + 36, static_cast<std::uint32_t>(volume->m_directoryCount));
    put16(use + 40, volume->m_revision == 0x0260 ? 0x0250 : volume->m_revision);
    put16(use + 42, volume->m_revision);
    put16(use + 44, volume->m_revision);
}

void CVolume::partitionFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume, std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    CLayoutRegion* physical = volume->m_partitions[kPhysicalRegion];
    if (volume->m_partitionStart > 0) {
        put32(d + 188, static_cast<std::uint32_t>(volume->m_partitionStart));
        put32(d + 192, static_cast<std::uint32_t>(volume->m_partitionEnd - volume->m_partitionStart));
    } else {
        put32(d + 188, static_cast<std::uint32_t>(physical->absoluteBlock(0)));
        put32(d + 192, static_cast<std::uint32_t>(physical->size()));
    }
}

void CVolume::implementationUseFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume* volume,
                                     std::int32_t) {
    unsigned char* d = r->target()->getBlockData(block);
    if (!d)
        return;
    std::memset(d + 420, 0, 64);
    if (!volume->m_implementationUse.empty())
        std::memcpy(d + 420, volume->m_implementationUse.data(), volume->m_implementationUse.size());
}

void CVolume::unallocatedFixUp(CLayoutRegion* r, std::int64_t block, std::int64_t, CVolume*, std::int32_t) {
    if (unsigned char* d = r->target()->getBlockData(block))
        put32(d + 20, 0);
}

}  // namespace fs::udf
