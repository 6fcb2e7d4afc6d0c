// A window over another block buffer: block numbers shifted, searches confined to the window.
#include "fs/CWindowedBlockBuffer.h"

namespace fs {

CWindowedBlockBuffer::CWindowedEnum::CWindowedEnum(IEnum* inner, std::int64_t windowStart, std::int64_t windowEnd)
    : m_inner(inner), m_windowStart(windowStart), m_windowEnd(windowEnd) {
    position();
}

void CWindowedBlockBuffer::CWindowedEnum::position() {
    m_valid = false;
    const std::int64_t size = m_windowEnd - m_windowStart;
    while (m_inner && m_inner->isValid()) {
        std::int64_t f = m_inner->getFirstBlock() - m_windowStart;
        std::int64_t c = m_inner->getBlockCount();
        if (f >= size)
            return;
        if (f + c >= 0) {
            if (f < 0) {
                c += f;
                f = 0;
            }
            if (f + c > size)
                c = size - f;
            if (c > 0) {
                m_first = f;
                m_count = c;
                m_state = m_inner->getState();
                m_owner = m_inner->getOwner();
                m_valid = true;
                return;
            }
        }
        m_inner->next();
    }
}

void CWindowedBlockBuffer::CWindowedEnum::restart() {
    if (m_inner)
        m_inner->restart();
    position();
}

bool CWindowedBlockBuffer::CWindowedEnum::next() {
    if (m_inner && m_inner->isValid())
        m_inner->next();
    position();
    return m_valid;
}

std::int64_t CWindowedBlockBuffer::place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count,
                                         Owner owner, std::int32_t ignored, std::int64_t lo, std::int64_t hi) {
    const std::int64_t start = m_parent->place(source, sourceFirst, count, owner, ignored, lowBound(lo), highBound(hi));
    return start < 0 ? start : start - m_offset;
}

std::int64_t CWindowedBlockBuffer::allocate(std::int64_t count, Owner owner, std::uint16_t state, std::int64_t lo,
                                            std::int64_t hi) {
    const std::int64_t start = m_parent->allocate(count, owner, state, lowBound(lo), highBound(hi));
    return start < 0 ? start : start - m_offset;
}

IBlockBuffer::IEnum* CWindowedBlockBuffer::enumerate(Owner owner, std::uint16_t mask) {
    return new CWindowedEnum(m_parent->enumerate(owner, mask), getFirstBlock(), getEndBlock());
}

std::int64_t CWindowedBlockBuffer::findFirstBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    const std::int64_t found = m_parent->findFirstBlock(owner, mask, lowBound(lo), highBound(hi));
    return found == -1 ? -1 : found - m_offset;
}

std::int64_t CWindowedBlockBuffer::findEndBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    const std::int64_t found = m_parent->findEndBlock(owner, mask, lowBound(lo), highBound(hi));
    return found == -1 ? -1 : found - m_offset;
}

std::int64_t CWindowedBlockBuffer::getExtent(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    const std::int64_t first = findFirstBlock(owner, mask, lo, hi);
    if (first == -1)
        return 0;
    return findEndBlock(owner, mask, lo, hi) - first;
}

}  // namespace fs
