// The buffer description shared by every memory block, with the operations that do not allocate.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"

namespace zimra {

class CMemoryBlockBase : public CObject, public virtual IMemoryBlock {
public:
    void reserve(int32_t n) override;
    int32_t getCapacity() const override { return capacity; }
    void setSize(int32_t n) override;
    int32_t getSize() const override { return size; }
    void fill(uint8_t value) override;
    const uint8_t* getData() const override { return data; }
    uint8_t* getData() override { return data; }
    int32_t compare(const IMemoryBlock& other) const override;
    bool startsWith(const IMemoryBlock& other) const override;
    void remove(int32_t offset, int32_t count) override;
    void append(const IMemoryBlock& other) override;
    void append(const void* source, int32_t n) override;

    void serialize(IDataOutStream& out) const override;
    // A negative size fails with CStreamError and leaves the block as it was; a size larger than the bytes
    // that follow fails with CEndOfStreamError before more than about twice the bytes really there are
    // allocated, and leaves the block empty.
    bool deserialize(IDataInStream& in) override;

protected:
    uint8_t* data = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;  // 0 <= size <= capacity
};

}  // namespace zimra
