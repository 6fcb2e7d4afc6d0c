// The ordinary memory block: exact-size reallocation and the move from borrowed to owned bytes.
#include "zimra/CMemoryBlock.h"

#include <cstring>

#include "zimra/Create.h"

namespace zimra {

CMemoryBlock::CMemoryBlock(int32_t n, const void* source) {
    if (n != 0) {
        setSize(n);
        if (source)
            std::memcpy(data, source, static_cast<size_t>(n));
    }
}

CMemoryBlock::CMemoryBlock(int32_t n, uint8_t* borrowed, const P<IBase>& owner) : owner(owner), owns(false) {
    data = borrowed;
    capacity = n;
    size = n;
}

CMemoryBlock::~CMemoryBlock() {
    if (owns)
        delete[] data;
}

P<CMemoryBlock> CMemoryBlock::create(int32_t n) {
    return zimra::create<CMemoryBlock>(n);
}

void CMemoryBlock::setCapacity(int32_t n) {
    // Allocate first: when that fails the block keeps its buffer, capacity and size.
    uint8_t* fresh = n > 0 ? new uint8_t[static_cast<size_t>(n)] : nullptr;
    if (n < size)
        size = n < 0 ? 0 : n;
    if (size > 0)
        std::memcpy(fresh, data, static_cast<size_t>(size));
    if (owns)
        delete[] data;
    data = fresh;
    capacity = n > 0 ? n : 0;
    owns = true;
    owner.reset();
}

void CMemoryBlock::assign(const void* source, int32_t n) {
    setSize(n);
    // The source may be a part of this very block.
    if (n > 0)
        std::memmove(data, source, static_cast<size_t>(n));
}

void CMemoryBlock::makeWritable() {
    if (!owns)
        setCapacity(capacity);
}

}  // namespace zimra
