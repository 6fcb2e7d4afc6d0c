// The UDF side of a bridge or UDF-only image: the recognition sequence, the tree handed to the UDF
// builder in two passes, and the UDF blocks placed among the ISO side's in one allocator.
#include "fs/CISOVolume.h"

#include "fs/CBlockAllocator.h"
#include "fs/CBlockBufferStream.h"
#include "fs/CException.h"
#include "fs/CISODirectory.h"
#include "fs/CISOFile.h"
#include "fs/CLayoutRegion.h"
#include "fs/NameFitting.h"
#include "fs/udf/CVolume.h"
#include "fs/udf/FileEntryLayout.h"
#include "CImageHolder.h"

#include <deque>
#include <set>
#include <string>

namespace fs {

namespace udfbridge {

std::uint16_t revisionOf(std::uint32_t options) {
    if (options & option::Udf102)
        return 0x0102;
    if (options & option::Udf150)
        return 0x0150;
    if (options & option::Udf200)
        return 0x0200;
    if (options & option::Udf201)
        return 0x0201;
    if (options & option::Udf250)
        return 0x0250;
    if (options & option::Udf260)
        return 0x0260;
    return 0;
}

std::u16string textOf(vexa::IString* name) {
    if (!name)
        return {};
    const char16_t* text = name->text16();
    return text ? std::u16string(text) : std::u16string();
}

struct QueueEntry {
    vexa::CPtr<CISODirectory> directory;
    udf::IDirectory* udfDirectory;
    udf::Place place;
    bool closeAtEnd;
};

}  // namespace udfbridge

// The recognition sequence belongs to the ISO side's descriptor run: "BEA01", "NSR0x", "TEA01".
bool CISOVolume::placeUdfRecognitionSequence(std::int32_t& block) {
    prepareUdfRecognition();
    auto whole = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createMemoryStream(m_udfRecognition->data(), 8192, m_context.get()));
    if (placeAt(whole.get(), block, CBlockAllocator::kDescriptor) != -1) {
        block += 4;
        return true;
    }
    auto three = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createMemoryStream(m_udfRecognition->data(), 6144, m_context.get()));
    if (placeAt(three.get(), block, CBlockAllocator::kDescriptor) == -1)
        return false;
    block += 3;
    return true;
}

void CISOVolume::reportUdfFailure(const CException& failure) {
    vexa::CPtr<vexa::IMessageParameters> parameters;
    if (m_context)
        parameters = vexa::CPtr<vexa::IMessageParameters>::adopt(m_context->createParameters());
    if (parameters)
        parameters->setText("REASON", failure.reason(), 1);
    report(msgcode::UdfBuildFailed, parameters.get());
}

// The ISO side's placements are taken in the UDF side's block map, so that neither overwrites the other.
void CISOVolume::markIsoPlacements() {
    IBlockBuffer* target = m_parts->udfRoot->target();
    for (std::size_t i = 0; i < m_allocator->placementCount(); ++i) {
        const auto& placement = m_allocator->placementAt(i);
        if (placement.stream && placement.blockCount > 0)
            target->allocateAt(placement.firstBlock, placement.blockCount, 0);
    }
}

bool CISOVolume::udfFirstPass() {
    udf::CVolume* builder = m_parts->udfBuilder.get();
    CLayoutRegion* root = m_parts->udfRoot.get();
    const std::uint16_t revision = udfbridge::revisionOf(m_options);
    try {
        markIsoPlacements();
        builder->setRevision(revision);
        builder->layout(root, m_startBlock, m_firstDataBlock, 0, m_alignmentUnit, 1, 1,
                        revision >= 0x0250 ? udf::kMetadataPartition : udf::kPhysicalPartition);
        builder->setLabel(udfbridge::textOf(m_name.get()), m_udfIdentifierWidth);
    } catch (const CException& failure) {
        reportUdfFailure(failure);
        return false;
    }

    std::deque<udfbridge::QueueEntry> queue;
    queue.push_back({m_root, builder->rootDirectory(), builder->rootIcb(), false});
    bool failed = false;
    while (!queue.empty()) {
        udfbridge::QueueEntry entry = std::move(queue.front());
        queue.pop_front();
        if (!failed) {
            // Names too long for a file identifier get a fitted replacement, unique in the directory.
            const auto& children = entry.directory->children();
            std::vector<std::u16string> names(children.size());
            std::set<std::u16string> replacements;
            for (std::size_t i = 0; i < children.size(); ++i) {
                if (!children[i])
                    continue;
                names[i] = udfbridge::textOf(children[i]->name());
                const int compression = children[i]->getCompressionId();
                if (udf::encodedLength(names[i], compression) < 255)
                    continue;
                char16_t fitted[kFittedNameCapacity];
                for (std::int32_t k = 0;; ++k) {
                    std::u16string candidate;
                    if (k == 0 && udf::encodedLength(names[i], compression) == 255) {
                        candidate = names[i];
                    } else {
                        const std::int32_t length = fitFileName(
                            names[i].data(), static_cast<std::int32_t>(std::min<std::size_t>(names[i].size(), 300)),
                            compression, k, fitted);
                        candidate.assign(fitted, static_cast<std::size_t>(length));
                    }
                    if (replacements.insert(candidate).second) {
                        names[i] = std::move(candidate);
                        break;
                    }
                }
            }
            for (std::size_t i = 0; i < children.size() && !failed; ++i) {
                CISONode* child = children[i].get();
                if (!child)
                    continue;
                const udf::Timestamp modified = udf::timestampOf(child->time(0));
                const udf::Timestamp attribute = udf::timestampOf(child->time(1));
                const int compression = child->getCompressionId();
                udf::IDirectory* made = nullptr;
                udf::IFile* file = nullptr;
                try {
                    const udf::Place place =
                        builder->allocateBlocks(builder->directoryRegionIndex(), builder->blockSize(), -1, true);
                    child->setIndex(static_cast<std::int32_t>(place.block));
                    if (!child->isFileNode()) {
                        made = builder->createDirectory();
                        made->open(place.region, place.block, udf::openflag::Create);
                        made->setParentEntry(entry.place.region, entry.place.block, entry.udfDirectory->uniqueId());
                        entry.udfDirectory->addSubdirectoryEntry(names[i], place, made->uniqueId(), compression);
                        made->setModificationTime(modified);
                        made->setAttributeTime(attribute);
                        if (made->tagIdentifier() == udf::ExtendedFileEntry::kTag)
                            static_cast<udf::IExtendedDirectory*>(made)->setCreationTime(attribute);
                        queue.push_back({vexa::CPtr<CISODirectory>::retain(static_cast<CISODirectory*>(child)), made,
                                         place, true});
                        made = nullptr;
                    } else {
                        file = builder->createFile();
                        file->open(place.region, place.block, udf::openflag::Create);
                        entry.udfDirectory->addFileEntry(names[i], place, file->uniqueId(), compression);
                        file->setModificationTime(modified);
                        file->setAttributeTime(attribute);
                        if (file->tagIdentifier() == udf::ExtendedFileEntry::kTag)
                            static_cast<udf::IExtendedFile*>(file)->setCreationTime(attribute);
                        file->reset();
                        file->release();
                        file = nullptr;
                        addProgress(m_progressStep);
                    }
                } catch (const CException& failure) {
                    if (made)
                        made->release();
                    if (file)
                        file->release();
                    reportUdfFailure(failure);
                    failed = true;
                }
            }
            setProgress(m_progress);
        }
        if (entry.closeAtEnd) {
            try {
                if (!failed)
                    entry.udfDirectory->close();
            } catch (const CException& failure) {
                reportUdfFailure(failure);
                failed = true;
            }
            entry.udfDirectory->release();
        }
    }
    if (failed)
        return false;

    try {
        if (!builder->finishRoot()) {
            report(msgcode::UdfBuildFailed);
            return false;
        }
    } catch (const CException& failure) {
        reportUdfFailure(failure);
        return false;
    }

    // The UDF blocks are reserved in the allocator, runs of one owner at a time: the ISO side's own
    // ranges are refused there and so left out.
    IBlockBuffer* target = root->target();
    std::unique_ptr<IBlockBuffer::IEnum> used(target->enumerate(nullptr, blockstate::Used));
    auto reserve = [&](std::int64_t first, std::int64_t end) {
        if (first < 0 || end <= first || end > INT32_MAX)
            return;
        m_allocator->reserve(static_cast<std::int32_t>(first), static_cast<std::int32_t>(end - first),
                             first == 256 ? CBlockAllocator::kDescriptor : CBlockAllocator::kData);
    };
    std::int64_t runFirst = -1;
    std::int64_t runEnd = -1;
    IBlockBuffer::Owner runOwner = nullptr;
    for (; used->isValid(); used->next()) {
        const std::int64_t first = used->getFirstBlock();
        const IBlockBuffer::Owner owner = used->getOwner();
        if (owner == target) {
            // A range the ISO side placed: never part of a UDF run.
            reserve(runFirst, runEnd);
            runFirst = -1;
            continue;
        }
        if (runFirst >= 0 && first == runEnd && owner == runOwner && first != 256) {
            runEnd += used->getBlockCount();
            continue;
        }
        reserve(runFirst, runEnd);
        runFirst = first;
        runEnd = first + used->getBlockCount();
        runOwner = owner;
    }
    reserve(runFirst, runEnd);
    return true;
}

bool CISOVolume::udfSecondPass() {
    udf::CVolume* builder = m_parts->udfBuilder.get();
    CLayoutRegion* root = m_parts->udfRoot.get();
    const std::uint16_t revision = udfbridge::revisionOf(m_options);
    try {
        markIsoPlacements();
    } catch (const CException& failure) {
        reportUdfFailure(failure);
        return false;
    }
    const std::int32_t d = builder->usesMetadataPartition() ? builder->fileRegionIndex() : builder->directoryRegionIndex();
    std::int64_t low = builder->partitionStartFor(d);
    std::int64_t high = low;
    const std::int64_t base = builder->region(d)->position();
    const std::int64_t blockSize = builder->blockSize();
    bool failed = false;
    for (const auto& directory : m_directories) {
        for (const auto& child : directory->children()) {
            if (failed)
                break;
            if (!child || !child->isFileNode())
                continue;
            auto* file = static_cast<CISOFile*>(child.get());
            const std::int32_t location = file->getLocation();
            if (location == -1)
                continue;
            udf::IFile* node = builder->createFile();
            try {
                node->open(builder->directoryRegionIndex(), file->getIndex(), udf::openflag::Reopen);
                std::uint64_t remaining = file->getSize();
                std::int64_t relative = static_cast<std::int64_t>(location) - base;
                while (remaining > 0) {
                    const std::uint64_t piece = std::min<std::uint64_t>(remaining, static_cast<std::uint64_t>(builder->largestExtent()));
                    node->appendExtent(d, relative, static_cast<std::int64_t>(piece));
                    relative += static_cast<std::int64_t>(piece) / blockSize;
                    remaining -= piece;
                }
                const std::int64_t at = static_cast<std::uint32_t>(location);
                high = std::max(high, at + node->blockCount());
                low = std::min(low, at);
                node->close();
                node->release();
            } catch (const CException& failure) {
                node->release();
                reportUdfFailure(failure);
                failed = true;
            }
        }
        addProgress(static_cast<double>(directory->fileCount()) * m_progressStep);
    }
    if (revision >= 0x0200) {
        // Aligned to the alignment unit, unless that would draw the anchor at block 256 into the
        // partition: readers take a partition that overlaps the anchor for a damaged volume.
        const std::int64_t aligned = low / m_alignmentUnit * m_alignmentUnit;
        const std::int64_t anchor = static_cast<std::int64_t>(m_startBlock) + 256;
        if (!(aligned <= anchor && anchor < low))
            low = aligned;
    }
    builder->setPartitionStart(low);
    builder->setPartitionEnd(high);
    if (failed)
        return false;
    try {
        builder->finish();
    } catch (const CException& failure) {
        reportUdfFailure(failure);
        return false;
    }

    IBlockBuffer* target = root->target();
    auto wrapped = [&](std::int64_t first, std::int64_t count) {
        auto blocks = vexa::CPtr<vexa::IBlockReadStream>::adopt(
            new CBlockBufferStream(target, first, count, m_context.get()));
        return vexa::CPtr<vexa::IReadStream>::adopt(m_manager->createBlockStreamReader(blocks.get(), 256, m_context.get()));
    };
    for (std::size_t i = 0; i < m_allocator->placementCount(); ++i) {
        const auto& placement = m_allocator->placementAt(i);
        if (placement.stream)
            continue;
        auto stream = wrapped(placement.firstBlock, placement.blockCount);
        if (!stream || !m_allocator->fillReserved(stream.get(), placement.firstBlock))
            return false;
    }
    while (m_allocator->extentCount() > 0 && m_allocator->extentAt(0).length >= 1) {
        const auto extent = m_allocator->extentAt(0);
        auto stream = wrapped(extent.firstBlock, extent.length);
        if (!stream || placeAt(stream.get(), extent.firstBlock, CBlockAllocator::kData) == -1)
            return false;
    }
    if (m_allocator->extentCount() > 0) {
        const std::int64_t tail = m_allocator->extentAt(0).firstBlock;
        const std::int64_t end = target->findEndBlock(blockstate::Used, -1, -1);
        if (end > tail) {
            auto stream = wrapped(tail, end - tail);
            if (!stream || placeAt(stream.get(), static_cast<std::int32_t>(tail), CBlockAllocator::kData) == -1)
                return false;
        }
    }
    return true;
}

}  // namespace fs
