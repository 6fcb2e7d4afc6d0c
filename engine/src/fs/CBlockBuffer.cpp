// The sparse block buffer: slices of blocks with a state, an owner and their content.
#include "fs/CBlockBuffer.h"

#include <cstring>
#include <limits>

namespace fs {

namespace blockbuffer {
constexpr std::int64_t kMaxBlock = std::numeric_limits<std::int64_t>::max();
}

// ---- enumerators ----

CBlockBuffer::CSearchingEnum::CSearchingEnum(SliceMap& slices, Owner owner, std::uint16_t mask)
    : m_slices(slices), m_owner(owner), m_mask(mask), m_current(slices.begin()) {
    settle();
}

void CBlockBuffer::CSearchingEnum::settle() {
    while (m_current != m_slices.end()) {
        SSliceValue& value = *m_current->second;
        if ((value.state & m_mask) != 0 && (m_owner == nullptr || value.owner == m_owner)) {
            setCurrent(m_current->first, &value);
            return;
        }
        ++m_current;
    }
    setCurrent(0, nullptr);
}

void CBlockBuffer::CSearchingEnum::restart() {
    m_current = m_slices.begin();
    settle();
}

bool CBlockBuffer::CSearchingEnum::next() {
    if (m_current != m_slices.end()) {
        ++m_current;
        settle();
    }
    return isValid();
}

CBlockBuffer::CSpecializedEnum::CSpecializedEnum(Index& index, Owner owner)
    : m_index(index), m_owner(owner), m_current(index.begin()) {
    settle();
}

void CBlockBuffer::CSpecializedEnum::settle() {
    while (m_current != m_index.end()) {
        if (m_owner == nullptr || m_current->second->owner == m_owner) {
            setCurrent(m_current->first, m_current->second);
            return;
        }
        ++m_current;
    }
    setCurrent(0, nullptr);
}

void CBlockBuffer::CSpecializedEnum::restart() {
    m_current = m_index.begin();
    settle();
}

bool CBlockBuffer::CSpecializedEnum::next() {
    if (m_current != m_index.end()) {
        ++m_current;
        settle();
    }
    return isValid();
}

// ---- the buffer ----

CBlockBuffer::CBlockBuffer(std::int64_t blockSize, std::int64_t first, std::int64_t count, std::uint16_t state)
    : m_blockSize(blockSize) {
    if (count > blockbuffer::kMaxBlock - first)
        count = blockbuffer::kMaxBlock - first;
    reset(first, count, state);
}

void CBlockBuffer::reset(std::int64_t first, std::int64_t count, std::uint16_t state) {
    m_written.clear();
    m_free.clear();
    m_slices.clear();
    if (count < 1)
        count = 1;
    auto value = std::make_unique<SSliceValue>();
    value->last = first + count - 1;
    value->state = 0;
    auto it = m_slices.emplace(first, std::move(value)).first;
    setState(it, state);
}

std::int64_t CBlockBuffer::getFirstBlock() { return m_slices.begin()->first; }

std::int64_t CBlockBuffer::getEndBlock() { return m_slices.rbegin()->second->last + 1; }

bool CBlockBuffer::inside(std::int64_t first, std::int64_t count) {
    return count > 0 && first >= getFirstBlock() && count <= getEndBlock() - first;
}

CBlockBuffer::SliceMap::iterator CBlockBuffer::sliceContaining(std::int64_t block) {
    auto it = m_slices.upper_bound(block);
    if (it == m_slices.begin())
        return m_slices.end();
    --it;
    return block <= it->second->last ? it : m_slices.end();
}

void CBlockBuffer::indexSlice(std::int64_t first, SSliceValue* value) {
    if (value->state & blockstate::Written)
        m_written.emplace(first, value);
    if (value->state & blockstate::Free)
        m_free.emplace(first, value);
}

void CBlockBuffer::unindexSlice(std::int64_t first, const SSliceValue* value) {
    if (value->state & blockstate::Written)
        m_written.erase(first);
    if (value->state & blockstate::Free)
        m_free.erase(first);
}

void CBlockBuffer::setState(SliceMap::iterator slice, std::uint16_t state) {
    SSliceValue* value = slice->second.get();
    const std::uint16_t old = value->state;
    if (!(old & blockstate::Written) && (state & blockstate::Written))
        m_written.emplace(slice->first, value);
    else if ((old & blockstate::Written) && !(state & blockstate::Written))
        m_written.erase(slice->first);
    if (!(old & blockstate::Free) && (state & blockstate::Free))
        m_free.emplace(slice->first, value);
    else if ((old & blockstate::Free) && !(state & blockstate::Free))
        m_free.erase(slice->first);
    value->state = state;
}

// Splits `slice` so that a new slice begins at `block` (inside it, after its first block); the
// new part keeps the content of its blocks.
CBlockBuffer::SliceMap::iterator CBlockBuffer::splitBefore(SliceMap::iterator slice, std::int64_t block) {
    SSliceValue& value = *slice->second;
    auto copy = std::make_unique<SSliceValue>();
    copy->last = value.last;
    copy->kind = value.kind;
    copy->state = value.state;
    copy->owner = value.owner;
    copy->source = value.source;
    copy->sourceFirst = value.sourceFirst + (block - slice->first);
    value.last = block - 1;
    SSliceValue* raw = copy.get();
    auto inserted = m_slices.emplace_hint(std::next(slice), block, std::move(copy));
    indexSlice(block, raw);
    return inserted;
}

std::pair<CBlockBuffer::SliceMap::iterator, CBlockBuffer::SliceMap::iterator>
CBlockBuffer::cut(std::int64_t first, std::int64_t count) {
    const std::int64_t end = count > getEndBlock() - first ? getEndBlock() : first + count;
    auto begin = sliceContaining(first);
    if (begin == m_slices.end())
        return {m_slices.end(), m_slices.end()};
    if (begin->first < first)
        begin = splitBefore(begin, first);  // stored blocks are one block long and never get here
    auto last = sliceContaining(end - 1);
    if (last->second->last >= end)
        splitBefore(last, end);
    return {begin, m_slices.upper_bound(end - 1)};
}

void CBlockBuffer::read(std::int64_t first, void* buffer, std::int64_t count) {
    if (!inside(first, count))
        return;
    auto* out = static_cast<unsigned char*>(buffer);
    auto slice = sliceContaining(first);
    std::int64_t block = first;
    const std::int64_t end = first + count;
    while (block < end && slice != m_slices.end()) {
        const SSliceValue& value = *slice->second;
        const std::int64_t n = std::min(end, value.last + 1) - block;
        const std::size_t bytes = static_cast<std::size_t>(n * m_blockSize);
        if (value.kind == SSliceValue::kStored)
            std::memcpy(out, value.bytes.get(), bytes);
        else if (value.source)
            value.source->read(value.sourceFirst + (block - slice->first), out, n);
        else
            std::memset(out, 0, bytes);
        out += bytes;
        block += n;
        ++slice;
    }
}

void CBlockBuffer::materializeRange(std::pair<SliceMap::iterator, SliceMap::iterator> range) {
    for (auto slice = range.first; slice != range.second;) {
        SSliceValue& value = *slice->second;
        if (value.kind == SSliceValue::kStored) {
            ++slice;
            continue;
        }
        const std::int64_t first = slice->first;
        const std::int64_t last = value.last;
        const Owner owner = value.owner;
        unindexSlice(first, &value);
        slice = m_slices.erase(slice);
        for (std::int64_t block = first; block <= last; ++block) {
            auto stored = std::make_unique<SSliceValue>();
            stored->last = block;
            stored->kind = SSliceValue::kStored;
            stored->state = blockstate::Allocated;
            stored->owner = owner;
            stored->bytes.reset(new unsigned char[static_cast<std::size_t>(m_blockSize)]());
            m_slices.emplace_hint(slice, block, std::move(stored));
        }
    }
}

void CBlockBuffer::materialize(std::int64_t first, std::int64_t count) {
    if (!inside(first, count))
        return;
    auto range = cut(first, count);
    materializeRange(range);
}

void CBlockBuffer::write(std::int64_t first, const void* data, std::int64_t count) {
    if (!inside(first, count))
        return;
    materialize(first, count);
    const auto* in = static_cast<const unsigned char*>(data);
    auto slice = m_slices.find(first);
    for (std::int64_t i = 0; i < count; ++i, ++slice) {
        setState(slice, blockstate::Written);
        std::memcpy(slice->second->bytes.get(), in, static_cast<std::size_t>(m_blockSize));
        in += m_blockSize;
    }
}

unsigned char* CBlockBuffer::getBlockData(std::int64_t block) {
    auto slice = sliceContaining(block);
    if (slice == m_slices.end())
        return nullptr;
    SSliceValue& value = *slice->second;
    if (slice->first != block || value.last != block || value.kind != SSliceValue::kStored)
        return nullptr;
    if (value.state & blockstate::Written)
        return value.bytes.get();
    if (value.state & blockstate::Allocated) {
        setState(slice, blockstate::Written);
        return value.bytes.get();
    }
    return nullptr;
}

std::int32_t CBlockBuffer::getBlockState(std::int64_t block) {
    auto slice = sliceContaining(block);
    return slice == m_slices.end() ? 0 : slice->second->state;
}

bool CBlockBuffer::allocateAt(std::int64_t first, std::int64_t count, Owner owner, std::uint16_t state) {
    if (!inside(first, count))
        return false;
    // Checked before anything is cut, so that a refusal changes nothing at all.
    for (auto slice = sliceContaining(first); slice != m_slices.end() && slice->first < first + count; ++slice)
        if (slice->second->state != blockstate::Free)
            return false;
    auto range = cut(first, count);
    if (state & blockstate::Written) {
        materializeRange(range);
        range = {m_slices.find(first), m_slices.upper_bound(first + count - 1)};
    }
    for (auto slice = range.first; slice != range.second; ++slice) {
        setState(slice, state);
        slice->second->owner = owner;
    }
    return true;
}

std::int64_t CBlockBuffer::allocate(std::int64_t count, Owner owner, std::uint16_t state, std::int64_t lo,
                                    std::int64_t hi) {
    if (count < 1)
        return -1;
    // A run that begins before `lo` is only ever used from `lo` on, so the walk can start at the
    // free slice holding `lo` (or the first one after it).
    auto it = m_free.begin();
    if (lo >= 0) {
        it = m_free.upper_bound(lo);
        if (it != m_free.begin() && std::prev(it)->second->last >= lo)
            --it;
    }
    std::int64_t runStart = -1;
    std::int64_t previousEnd = -1;
    for (; it != m_free.end(); ++it) {
        if (hi >= 0 && it->first >= hi)
            break;
        if (runStart < 0 || it->first != previousEnd)
            runStart = it->first;
        previousEnd = it->second->last + 1;
        if (previousEnd - runStart < count)
            continue;
        const std::int64_t start = lo >= 0 && runStart < lo ? lo : runStart;
        const std::int64_t end = hi >= 0 && previousEnd > hi ? hi : previousEnd;
        if (end - start < count)
            continue;
        auto range = cut(start, count);
        if (state & blockstate::Written) {
            materializeRange(range);
            range = {m_slices.find(start), m_slices.upper_bound(start + count - 1)};
        }
        for (auto slice = range.first; slice != range.second; ++slice) {
            setState(slice, state);
            slice->second->owner = owner;
        }
        return start;
    }
    return -1;
}

std::int64_t CBlockBuffer::place(IBlockSource* source, std::int64_t sourceFirst, std::int64_t count, Owner owner,
                                 std::int32_t, std::int64_t lo, std::int64_t hi) {
    const std::int64_t start = allocate(count, owner, blockstate::Referenced, lo, hi);
    if (start >= 0)
        mapSource(source, sourceFirst, start, count, owner, blockstate::Referenced);
    return start;
}

void CBlockBuffer::freeBlocks(std::int64_t first, std::int64_t count, Owner owner) {
    if (!inside(first, count))
        return;
    auto range = cut(first, count);
    for (auto slice = range.first; slice != range.second; ++slice) {
        setState(slice, blockstate::Free);
        slice->second->owner = owner;
    }
}

void CBlockBuffer::mapSource(IBlockSource* source, std::int64_t sourceFirst, std::int64_t first, std::int64_t count,
                             Owner owner, std::uint16_t state) {
    if (!inside(first, count))
        return;
    auto range = cut(first, count);
    for (auto slice = range.first; slice != range.second; ++slice) {
        SSliceValue& value = *slice->second;
        value.kind = SSliceValue::kRange;
        value.bytes.reset();
        value.source = source;
        value.sourceFirst = sourceFirst + (slice->first - first);
        value.owner = owner;
        setState(slice, state);
    }
}

CBlockBuffer::IEnum* CBlockBuffer::enumerate(Owner owner, std::uint16_t mask) {
    if (mask == blockstate::Written)
        return new CSpecializedEnum(m_written, owner);
    if (mask == blockstate::Free)
        return new CSpecializedEnum(m_free, owner);
    return new CSearchingEnum(m_slices, owner, mask);
}

std::int64_t CBlockBuffer::findFirstBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    auto slice = m_slices.begin();
    if (lo >= 0) {
        slice = sliceContaining(lo);
        if (slice == m_slices.end())
            slice = lo < getFirstBlock() ? m_slices.begin() : m_slices.end();
    }
    for (; slice != m_slices.end(); ++slice) {
        if (!selected(*slice->second, owner, mask))
            continue;
        std::int64_t c = slice->first;
        if (lo >= 0 && lo > c && lo <= slice->second->last)
            c = lo;
        if (hi >= 0 && c >= hi)
            return -1;
        if (lo < 0 || c >= lo)
            return c;
    }
    return -1;
}

std::int64_t CBlockBuffer::findEndBlock(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    auto slice = m_slices.end();
    if (hi >= 0) {
        slice = m_slices.upper_bound(hi - 1);  // the slice after the one holding hi - 1
        if (hi - 1 < getFirstBlock())
            return -1;
    }
    while (slice != m_slices.begin()) {
        --slice;
        if (!selected(*slice->second, owner, mask))
            continue;
        std::int64_t c = slice->second->last + 1;
        if (hi >= 0 && c > hi)
            c = hi;
        if (lo >= 0 && c <= lo)
            return -1;
        return c;
    }
    return -1;
}

std::int64_t CBlockBuffer::getExtent(Owner owner, std::uint16_t mask, std::int64_t lo, std::int64_t hi) {
    const std::int64_t first = findFirstBlock(owner, mask, lo, hi);
    if (first < 0)
        return 0;
    return findEndBlock(owner, mask, lo, hi) - first;
}

}  // namespace fs
