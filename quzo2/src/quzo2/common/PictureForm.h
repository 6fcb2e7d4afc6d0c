// The byte form every picture kind shares: time stamp (8-byte double), width, height (int32),
// bottom-up flag (one byte), then the block's own form.
#pragma once

#include <cstdint>

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"
#include "zimra/IMemoryBlock.h"

namespace quzo2::common::picture_form {

inline void write(zimra::IDataOutStream& out, double timestamp, int32_t width, int32_t height, bool bottomUp,
                  zimra::IMemoryBlock* block) {
    out.writeDouble(timestamp);
    out.writeInt32(width);
    out.writeInt32(height);
    out.writeUInt8(bottomUp ? 1 : 0);
    if (block)
        block->serialize(out);
    else
        out.writeInt32(0);
}

// Reads all but the block, which the caller reads into a block of its own kind.
inline void readHead(zimra::IDataInStream& in, double& timestamp, int32_t& width, int32_t& height, bool& bottomUp) {
    timestamp = in.readDouble();
    width = in.readInt32();
    height = in.readInt32();
    bottomUp = in.readUInt8() != 0;
}

}  // namespace quzo2::common::picture_form
