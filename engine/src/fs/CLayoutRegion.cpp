// Layout regions: sizes and positions worked out late, blocks mapped into the parent by reference.
#include "fs/CLayoutRegion.h"

#include "fs/CBlockBuffer.h"
#include "fs/CWindowedBlockBuffer.h"

#include <algorithm>

namespace fs {

CLayoutRegion::CLayoutRegion(std::string name, std::int64_t blockSize, IBlockBuffer* target)
    : m_name(std::move(name)), m_blockSize(blockSize) {
    if (target) {
        m_target = target;
    } else {
        m_ownTarget = std::make_unique<CBlockBuffer>(blockSize, 0, kUnbounded, blockstate::Free);
        m_target = m_ownTarget.get();
    }
    m_ownSource = std::make_unique<CBlockBuffer>(blockSize, 0, kUnbounded, blockstate::Free);
    m_source = m_ownSource.get();
}

CLayoutRegion::CLayoutRegion(std::string name, std::int64_t blockSize, CLayoutRegion* parent)
    : m_name(std::move(name)), m_blockSize(blockSize), m_parent(parent) {}

CLayoutRegion::~CLayoutRegion() = default;

CLayoutRegion* CLayoutRegion::createChild(std::string name, std::int32_t orderKey) {
    std::unique_ptr<CLayoutRegion> child(new CLayoutRegion(std::move(name), m_blockSize, this));
    child->m_orderKey = orderKey;
    child->m_ownTarget = std::make_unique<CBlockBuffer>(m_blockSize, 0, kUnbounded, blockstate::Free);
    child->m_target = child->m_ownTarget.get();
    child->m_ownSource = std::make_unique<CBlockBuffer>(m_blockSize, 0, kUnbounded, blockstate::Free);
    child->m_source = child->m_ownSource.get();
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

CLayoutRegion* CLayoutRegion::createWindow(std::string name, std::int64_t position, std::int64_t size) {
    std::unique_ptr<CLayoutRegion> child(new CLayoutRegion(std::move(name), m_blockSize, this));
    const std::int64_t windowSize = size < 0 ? kUnbounded : size;
    child->m_windowed = true;
    child->m_orderKey = 0xfffffff;
    child->m_ownTarget = std::make_unique<CWindowedBlockBuffer>(m_target, position, windowSize);
    child->m_target = child->m_ownTarget.get();
    child->m_ownSource = std::make_unique<CWindowedBlockBuffer>(m_source, position, windowSize);
    child->m_source = child->m_ownSource.get();
    child->m_position = position;
    child->m_positionKnown = true;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

std::int64_t CLayoutRegion::position() const {
    if (m_positionKnown)
        return m_position;
    return m_requestedPosition;
}

std::int64_t CLayoutRegion::size() const {
    if (m_sizeKnown)
        return m_size;
    return m_requestedSize;
}

bool CLayoutRegion::setPosition(std::int64_t p) {
    if (m_positionKnown)
        return m_position == p;
    if (m_requestedPosition != -1 && m_requestedPosition != p)
        return false;
    m_position = p;
    m_positionKnown = true;
    return true;
}

bool CLayoutRegion::layout() {
    if (m_sizeKnown)
        return true;
    std::stable_sort(m_children.begin(), m_children.end(),
                     [](const auto& a, const auto& b) { return a->m_orderKey < b->m_orderKey; });
    if (!m_windowed && m_source) {
        std::unique_ptr<IBlockBuffer::IEnum> used(m_source->enumerate(nullptr, blockstate::Used));
        for (; used->isValid(); used->next())
            m_target->mapSource(m_source, used->getFirstBlock(), used->getFirstBlock(), used->getBlockCount(),
                                m_target, blockstate::Referenced | blockstate::Written);
    }
    for (auto& child : m_children)
        if (!child->m_sizeKnown && child->m_requestedSize == -1 && !child->layout())
            return false;
    for (auto& child : m_children)
        if (!child->place(-1))
            return false;
    std::int64_t size = std::max<std::int64_t>(m_target->findEndBlock(m_target, blockstate::Used, -1, -1), 0);
    for (auto& child : m_children)
        size = std::max(size, m_target->findEndBlock(child->m_target, blockstate::Used, -1, -1));
    if (m_windowed)
        size = std::max<std::int64_t>(size, 0);
    if (m_requestedSize != -1) {
        if (size > m_requestedSize)
            return false;
        size = m_requestedSize;
    }
    const std::int64_t pad = (m_alignment - size % m_alignment) % m_alignment;
    if (pad > 0)
        m_target->allocateAt(size, pad, 0);
    m_size = size + pad;
    m_sizeKnown = true;
    return true;
}

bool CLayoutRegion::place(std::int64_t p) {
    if (!layout())
        return false;
    if (m_windowed)
        return p == -1 || p == position();
    const std::int64_t s = position();
    if (p == -1)
        p = s;
    else if (s != -1 && s != p)
        return false;
    const std::int64_t size = m_size;
    if (p == -1 && m_parent && size > 0) {
        p = m_parent->m_target->allocate(size, m_parent->m_target, blockstate::Allocated, -1, -1);
        if (p == -1)
            return false;
    } else if (p != -1 && size > 0 && !m_committed && m_parent) {
        if (!m_parent->m_target->allocateAt(p, size, m_parent->m_target, blockstate::Allocated))
            return false;
    }
    if (p == -1)
        p = 0;  // nothing to place: a root, or a region without blocks
    if (!setPosition(p))
        return false;
    if (size > 0 && !m_committed && m_parent)
        m_parent->m_target->mapSource(m_target, 0, p, size, m_parent->m_target,
                                      blockstate::Referenced | blockstate::Written);
    m_committed = true;
    return true;
}

bool CLayoutRegion::placeAtOrAfter(std::int64_t p) {
    if (!layout())
        return false;
    std::int64_t at = p;
    if (m_parent && m_size > 0) {
        at = m_parent->m_target->allocate(m_size, m_parent->m_target, blockstate::Allocated, p, -1);
        if (at == -1)
            return false;
    }
    if (!setPosition(at))
        return false;
    if (m_size > 0 && !m_committed && m_parent)
        m_parent->m_target->mapSource(m_target, 0, at, m_size, m_parent->m_target,
                                      blockstate::Referenced | blockstate::Written);
    m_committed = true;
    return true;
}

std::int64_t CLayoutRegion::firstUsedBlock() {
    std::int64_t first = m_target->findFirstBlock(m_target, blockstate::Used, -1, -1);
    for (auto& child : m_children) {
        const std::int64_t c = child->firstUsedBlock();
        if (c == -1)
            continue;
        const std::int64_t shifted = c + std::max<std::int64_t>(child->position(), 0);
        if (first == -1 || shifted < first)
            first = shifted;
    }
    return first;
}

std::int64_t CLayoutRegion::endOfUsedBlocks() {
    std::int64_t end = m_target->findEndBlock(m_target, blockstate::Used, -1, -1);
    for (auto& child : m_children) {
        const std::int64_t c = child->endOfUsedBlocks();
        if (c == -1)
            continue;
        end = std::max(end, c + std::max<std::int64_t>(child->position(), 0));
    }
    return end;
}

std::int64_t CLayoutRegion::absoluteBlock(std::int64_t block) const {
    for (const CLayoutRegion* r = this; r; r = r->m_parent)
        block += std::max<std::int64_t>(r->position(), 0);
    return block;
}

void CLayoutRegion::addFixUp(std::int64_t firstBlock, std::int64_t length, std::int32_t offset, udf::CVolume* volume,
                             FixUp fixUp) {
    m_fixUps.push_back({fixUp, firstBlock, length, offset, volume});
}

void CLayoutRegion::runFixUps() {
    for (const FixUpRecord& f : m_fixUps)
        f.function(this, f.firstBlock, f.length, f.volume, f.offset);
    for (auto& child : m_children)
        child->runFixUps();
}

void CLayoutRegion::clearFixUps() {
    m_fixUps.clear();
    for (auto& child : m_children)
        child->clearFixUps();
}

}  // namespace fs
