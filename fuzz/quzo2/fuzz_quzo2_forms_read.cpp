// Fuzz target: the byte forms that cross from the media framework's slave program (contexts, audio chunks,
// extension lists) read from arbitrary bytes; what reads whole must write back and read again the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "quzo2/audio/CAudioChunk.h"
#include "quzo2/audio/CQUZOContextAudio.h"
#include "quzo2/common/CPluginExtensions.h"
#include "zimra/CDataInStream.h"
#include "zimra/CDataOutStream.h"
#include "zimra/CException.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"

namespace {

std::vector<std::uint8_t> formsWritten(const zimra::ISerializable& object) {
    auto memory = zimra::create<zimra::CMemoryIOStream>();
    auto out = zimra::create<zimra::CDataOutStream>(zimra::P<zimra::IOutStream>(memory));
    object.serialize(*out);
    out->flush();
    zimra::P<zimra::IMemoryBlock> block = memory->getMemoryBlock();
    return std::vector<std::uint8_t>(block->getData(), block->getData() + block->getSize());
}

zimra::P<zimra::CDataInStream> formsReader(const std::uint8_t* data, std::size_t size) {
    auto memory = zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<std::int32_t>(size), data)));
    return zimra::create<zimra::CDataInStream>(zimra::P<zimra::IInStream>(memory));
}

zimra::P<zimra::ISerializable> formsMake(std::uint8_t kind) {
    switch (kind % 3) {
    case 0: return zimra::create<quzo2::audio::CQUZOContextAudio>();
    case 1: return zimra::create<quzo2::audio::CAudioChunk>(0.0, zimra::CMemoryBlock::create(0));
    default: return zimra::create<quzo2::common::CPluginExtensions>();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    zimra::P<zimra::ISerializable> object = formsMake(data[0]);
    try {
        auto in = formsReader(data + 1, size - 1);
        if (!object->deserialize(*in))
            return 0;
    } catch (const zimra::CException&) {
        return 0;  // bad input is refused with a framework error
    }
    // A form that read whole writes back to bytes that read again into the same form.
    const std::vector<std::uint8_t> first = formsWritten(*object);
    zimra::P<zimra::ISerializable> again = formsMake(data[0]);
    auto in = formsReader(first.data(), first.size());
    if (!again->deserialize(*in) || formsWritten(*again) != first)
        std::abort();
    return 0;
}
