// The block allocator: free extents, placements, and the assembly of the image stream.
#include "fs/CBlockAllocator.h"

#include <algorithm>
#include <map>

namespace fs {

using Allocator = CISOVolume::CBlockAllocator;

Allocator::CBlockAllocator(vexa::IEngineManager* manager, vexa::IVolumeContext* context)
    : m_manager(vexa::CPtr<vexa::IEngineManager>::retain(manager)),
      m_context(vexa::CPtr<vexa::IVolumeContext>::retain(context)) {}

Allocator::~CBlockAllocator() { clear(); }

void Allocator::clear() {
    m_placements.clear();
    m_extents.clear();
    m_image.reset();
}

void Allocator::reset(std::int32_t blockSize, std::int32_t startBlock, std::int32_t limit) {
    clear();
    m_blockSize = blockSize;
    m_startBlock = startBlock;
    m_extents.push_back({startBlock, limit});
}

std::int64_t Allocator::blocksOf(vexa::IReadStream* stream) const {
    const std::uint64_t size = stream ? stream->getSize() : 0;
    return static_cast<std::int64_t>((size + static_cast<std::uint64_t>(m_blockSize) - 1) /
                                     static_cast<std::uint64_t>(m_blockSize));
}

std::int64_t Allocator::findExtent(std::int32_t& block, std::int32_t hint, std::int64_t count) const {
    if (block == -1) {
        for (std::size_t i = 0; i < m_extents.size(); ++i) {
            const Extent& e = m_extents[i];
            if (e.length < 0) {
                block = hint > e.firstBlock ? hint + 1 : e.firstBlock;
                return static_cast<std::int64_t>(i);
            }
            if (e.length < count)
                continue;
            const std::int64_t end = static_cast<std::int64_t>(e.firstBlock) + e.length;
            if (e.firstBlock > hint) {
                block = e.firstBlock;
                return static_cast<std::int64_t>(i);
            }
            if (static_cast<std::int64_t>(hint) + count < end) {
                block = hint;
                return static_cast<std::int64_t>(i);
            }
        }
        return -1;
    }
    // The first extent whose end lies beyond the wanted block; the unbounded one ends at its start.
    auto endOf = [](const Extent& e) {
        return e.length < 0 ? static_cast<std::int64_t>(e.firstBlock) : static_cast<std::int64_t>(e.firstBlock) + e.length;
    };
    auto it = std::partition_point(m_extents.begin(), m_extents.end(),
                                   [&](const Extent& e) { return endOf(e) <= block && e.length >= 0; });
    if (it == m_extents.end())
        return static_cast<std::int64_t>(m_extents.size()) - 1;
    return it - m_extents.begin();
}

bool Allocator::carve(std::size_t index, std::int32_t block, std::int64_t count) {
    Extent& e = m_extents[index];
    const std::int64_t end = static_cast<std::int64_t>(block) + count;
    if (end > INT32_MAX)
        return false;  // beyond what a signed 32-bit block number reaches
    if (e.length < 0) {
        if (block < e.firstBlock)
            return false;
        const std::int32_t first = e.firstBlock;
        m_extents.push_back({static_cast<std::int32_t>(end), -1});
        Extent& before = m_extents[index];
        before.length = block - first;
        if (before.length == 0)
            m_extents.erase(m_extents.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    const std::int64_t extentEnd = static_cast<std::int64_t>(e.firstBlock) + e.length;
    if (block < e.firstBlock || extentEnd < end)
        return false;
    const std::int32_t first = e.firstBlock;
    e.length = block - first;
    if (end < extentEnd)
        m_extents.insert(m_extents.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                         {static_cast<std::int32_t>(end), static_cast<std::int32_t>(extentEnd - end)});
    if (m_extents[index].length == 0)
        m_extents.erase(m_extents.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

void Allocator::insertPlacement(Placement placement) {
    auto it = std::upper_bound(m_placements.begin(), m_placements.end(), placement.firstBlock,
                               [](std::int32_t block, const Placement& p) { return block < p.firstBlock; });
    m_placements.insert(it, std::move(placement));
}

bool Allocator::place(vexa::IReadStream* stream, std::int32_t& block, std::int32_t hint, std::int32_t kind) {
    if (m_extents.empty() || !stream)
        return false;
    const std::int64_t count = blocksOf(stream);
    if (count == 0) {
        block = hint + 1;
        return true;
    }
    if (count > INT32_MAX)
        return false;
    const std::int32_t wanted = block;
    const std::int64_t index = findExtent(block, hint, count);
    if (index < 0 || !carve(static_cast<std::size_t>(index), block, count)) {
        block = wanted;
        return false;
    }
    insertPlacement({vexa::CPtr<vexa::IReadStream>::retain(stream), block, static_cast<std::int32_t>(count), kind});
    return true;
}

bool Allocator::placeAnywhere(vexa::IReadStream* stream, std::int32_t& block, std::int32_t kind) {
    block = -1;
    return place(stream, block, -1, kind);
}

bool Allocator::placeAtOrAfter(vexa::IReadStream* stream, std::int32_t& block, std::int32_t kind) {
    const std::int32_t hint = block;
    block = -1;
    if (place(stream, block, hint, kind))
        return true;
    block = hint;
    return false;
}

bool Allocator::placeAt(vexa::IReadStream* stream, std::int32_t block, std::int32_t kind) {
    std::int32_t at = block;
    return place(stream, at, -1, kind);
}

bool Allocator::reserve(std::int32_t block, std::int32_t count, std::int32_t kind) {
    if (m_extents.empty() || count <= 0)
        return false;
    std::int32_t at = block;
    const std::int64_t index = findExtent(at, -1, count);
    if (index < 0 || !carve(static_cast<std::size_t>(index), block, count))
        return false;
    insertPlacement({nullptr, block, count, kind});
    return true;
}

bool Allocator::fillReserved(vexa::IReadStream* stream, std::int32_t block) {
    for (auto& p : m_placements)
        if (p.firstBlock == block && !p.stream) {
            p.stream = vexa::CPtr<vexa::IReadStream>::retain(stream);
            return true;
        }
    return false;
}

bool Allocator::assemble(Filler filler, void* fillerContext) {
    // The pieces in image order, each with a reference of this list's own.
    std::vector<vexa::IReadStream*> pieces;
    pieces.reserve(m_placements.size() * 2 + 1);
    auto releasePieces = [&pieces] {
        for (vexa::IReadStream* piece : pieces)
            piece->Release();
        pieces.clear();
    };
    const std::uint64_t blockSize = static_cast<std::uint64_t>(m_blockSize);
    const std::uint64_t origin = static_cast<std::uint64_t>(m_startBlock) * blockSize;
    std::uint64_t end = origin;  // where the previous piece ends, in absolute bytes
    // Most gaps are the padding of a file's last block; gaps of one length share one zero stream.
    std::map<std::uint64_t, vexa::CPtr<vexa::IReadStream>> zeros;
    auto addGap = [&](std::uint64_t gapEnd) -> bool {
        if (gapEnd <= end)
            return true;
        const std::uint64_t length = gapEnd - end;
        vexa::IReadStream* gap = nullptr;
        if (filler) {
            gap = filler(fillerContext, end - origin, length, m_blockSize, m_context.get());
        } else {
            auto& shared = zeros[length];
            if (!shared)
                shared = vexa::CPtr<vexa::IReadStream>::adopt(m_manager->createZeroStream(length, m_context.get()));
            gap = shared.share();
        }
        if (!gap)
            return false;
        pieces.push_back(gap);
        end = gapEnd;
        return true;
    };
    for (const auto& p : m_placements) {
        // A reserved range that was never filled cannot be assembled.
        if (!p.stream || !addGap(static_cast<std::uint64_t>(p.firstBlock) * blockSize)) {
            releasePieces();
            return false;
        }
        pieces.push_back(p.stream.share());
        end = static_cast<std::uint64_t>(p.firstBlock) * blockSize + p.stream->getSize();
    }
    // The last block is padded to its end.
    if (!addGap((end + blockSize - 1) / blockSize * blockSize)) {
        releasePieces();
        return false;
    }
    // The placements go before the image is made: an image of many small files holds many.
    std::vector<Placement>().swap(m_placements);
    m_extents.clear();
    zeros.clear();
    m_image = vexa::CPtr<vexa::IReadStream>::adopt(
        m_manager->createConcatStream(pieces.data(), static_cast<std::uint32_t>(pieces.size()), m_context.get()));
    releasePieces();
    return m_image != nullptr;
}

std::uint64_t Allocator::imageSize() const {
    if (!m_image)
        return 0;
    const std::uint64_t blockSize = static_cast<std::uint64_t>(m_blockSize);
    return (m_image->getSize() + blockSize - 1) / blockSize * blockSize;
}

}  // namespace fs
