// The ordinary memory block: owns its bytes, or borrows bytes that another framework object keeps alive.
#pragma once

#include "zimra/CMemoryBlockBase.h"
#include "zimra/P.h"

namespace zimra {

// A borrowing block turns into an owning one at its first reallocation (any growth, or makeWritable before
// fill and remove) and lets go of its owner then. Writes that fit the present buffer go to the borrowed
// bytes. Capacity grows to exactly what is asked for.
class CMemoryBlock : public CMemoryBlockBase {
public:
    // An owning block of n bytes, copied from source when it is given, else uninitialised.
    explicit CMemoryBlock(int32_t n = 0, const void* source = nullptr);
    // A borrowing block over the n bytes at data, which `owner` (may be empty) keeps alive.
    CMemoryBlock(int32_t n, uint8_t* data, const P<IBase>& owner);
    ~CMemoryBlock() override;

    CMemoryBlock(const CMemoryBlock&) = delete;
    CMemoryBlock& operator=(const CMemoryBlock&) = delete;

    // A new owning block of n uninitialised bytes.
    static P<CMemoryBlock> create(int32_t n);

    void setCapacity(int32_t n) override;
    void assign(const void* source, int32_t n) override;
    void makeWritable() override;

    bool isOwning() const { return owns; }

private:
    P<IBase> owner;
    bool owns = true;
};

}  // namespace zimra
