// The framework's reference-counted, resizable byte buffer.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/ISerializable.h"

namespace zimra {

// Sizes and offsets are signed 32-bit byte counts and are not checked: callers keep them in range. Serialised
// as a 32-bit size followed by the bytes.
class IMemoryBlock : public virtual IBase, public virtual ISerializable {
public:
    virtual void setCapacity(int32_t n) = 0;
    // setCapacity(n) when the capacity is below n.
    virtual void reserve(int32_t n) = 0;
    virtual int32_t getCapacity() const = 0;
    // reserve(n), then size = n; bytes that become part of the block are not cleared.
    virtual void setSize(int32_t n) = 0;
    virtual int32_t getSize() const = 0;
    // Sets the first size bytes to the value.
    virtual void fill(uint8_t value) = 0;
    virtual const uint8_t* getData() const = 0;
    virtual uint8_t* getData() = 0;
    // The contents become the n bytes at source.
    virtual void assign(const void* source, int32_t n) = 0;
    // Size difference when the sizes differ, else -1, 0 or 1 by the first differing byte (unsigned).
    virtual int32_t compare(const IMemoryBlock& other) const = 0;
    virtual bool startsWith(const IMemoryBlock& other) const = 0;
    // Drops count bytes at offset; the bytes behind them move down.
    virtual void remove(int32_t offset, int32_t count) = 0;
    virtual void append(const IMemoryBlock& other) = 0;
    virtual void append(const void* source, int32_t n) = 0;
    // Makes sure the block owns its bytes before they are changed.
    virtual void makeWritable() = 0;
};

}  // namespace zimra
