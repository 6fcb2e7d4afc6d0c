// Fuzz target: decodes arbitrary bytes with the Base64 in-stream; what decodes must encode and decode again alike.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "zimra/CBase64InStream.h"
#include "zimra/CBase64OutStream.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CStreamError.h"
#include "zimra/Create.h"

namespace {

std::string decodeAll(const void* text, std::size_t size, std::int32_t chunk) {
    auto source = zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<std::int32_t>(size), text)));
    auto in = zimra::create<zimra::CBase64InStream>(zimra::P<zimra::IInStream>(source));
    std::string bytes;
    std::string buffer(static_cast<std::size_t>(chunk), '\0');
    for (std::int32_t n; (n = in->read(buffer.data(), chunk)) > 0;)
        bytes.append(buffer.data(), static_cast<std::size_t>(n));
    if (in->getPosition() != static_cast<std::int64_t>(bytes.size()))
        __builtin_trap();
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::int32_t chunk = data[0] % 97 + 1;
    std::string bytes;
    try {
        bytes = decodeAll(data + 1, size - 1, chunk);
    } catch (const zimra::CStreamError&) {
        return 0;
    }
    // No more bytes than the text can carry.
    if (bytes.size() > (size - 1) * 3 / 4 + 1)
        __builtin_trap();
    auto target = zimra::create<zimra::CMemoryIOStream>();
    {
        auto out = zimra::create<zimra::CBase64OutStream>(zimra::P<zimra::IOutStream>(target));
        out->writeFully(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        out->flush();
    }
    auto block = target->getMemoryBlock();
    if (decodeAll(block->getData(), static_cast<std::size_t>(block->getSize()), 4096) != bytes)
        __builtin_trap();
    return 0;
}
