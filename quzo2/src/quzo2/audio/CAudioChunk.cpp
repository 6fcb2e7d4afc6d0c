// The audio chunk.
#include "quzo2/audio/CAudioChunk.h"

#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace quzo2::audio {

CAudioChunk::CAudioChunk(double timestamp, const zimra::P<zimra::IMemoryBlock>& block)
    : timestamp(timestamp), block(block) {}

CAudioChunk::~CAudioChunk() = default;

double CAudioChunk::getTimestamp() {
    return timestamp;
}

uint8_t* CAudioChunk::getData() {
    return block ? block->getData() : nullptr;
}

int32_t CAudioChunk::getSize() {
    return block ? block->getSize() : 0;
}

zimra::P<zimra::IMemoryBlock> CAudioChunk::getMemoryBlock() {
    return block;
}

void CAudioChunk::serialize(zimra::IDataOutStream& out) const {
    out.writeDouble(timestamp);
    if (block) {
        block->serialize(out);
    } else {
        out.writeInt32(0);
    }
}

bool CAudioChunk::deserialize(zimra::IDataInStream& in) {
    timestamp = in.readDouble();
    return block && block->deserialize(in);
}

}  // namespace quzo2::audio
