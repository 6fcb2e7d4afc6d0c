// The identification header of an Ogg Opus stream.
#include "quzo2/opus/COpusHeader.h"

#include "zimra/CDataOutStream.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"

namespace quzo2::opus {

COpusHeader::COpusHeader(int32_t channelCount, int32_t inputSampleRate, int32_t preSkip)
    : channelCount(channelCount), inputSampleRate(inputSampleRate), preSkip(preSkip) {}

COpusHeader::~COpusHeader() = default;

zimra::P<zimra::IMemoryBlock> COpusHeader::getPacket() const {
    zimra::P<zimra::CMemoryIOStream> memory = zimra::create<zimra::CMemoryIOStream>();
    zimra::P<zimra::CDataOutStream> out = zimra::create<zimra::CDataOutStream>(memory);
    out->writeFully("OpusHead", 8);
    out->writeUInt8(1);
    out->writeUInt8(static_cast<uint8_t>(channelCount));
    out->writeUInt16(static_cast<uint16_t>(preSkip));
    out->writeUInt32(static_cast<uint32_t>(inputSampleRate));
    out->writeInt16(0);
    out->writeUInt8(0);
    out->flush();
    return memory->getMemoryBlock();
}

}  // namespace quzo2::opus
