// Fuzz target: decodes arbitrary bytes as LZW codes, whole and in pieces, with decoder settings from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "zimra/CBitWriter.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/CLzwDecoder.h"
#include "zimra/Create.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > (1u << 16))
        return 0;
    // Settings: maximum width 1 to 16 bits, largest literal 0 to 255 (kept below the table), piece size.
    const int32_t maxBits = data[0] % 16 + 1;
    const int32_t largestLiteral = std::min<int32_t>(data[1], (1 << maxBits) - 3);
    const std::size_t piece = data[2] % 64 + 1;
    data += 3;
    size -= 3;
    if (largestLiteral < 0)
        return 0;
    std::unique_ptr<zimra::CLzwDecoder> made;
    try {
        made = std::make_unique<zimra::CLzwDecoder>(maxBits, largestLiteral, 0, 8);
    } catch (const zimra::CInvalidArgError&) {
        return 0;  // codes of the literals' width would not fit the table
    }
    zimra::CLzwDecoder& decoder = *made;
    auto writer = zimra::create<zimra::CBitWriter>(2, 4096);
    decoder.setWriter(writer);
    std::vector<std::uint8_t> buffer;
    int64_t bitOffset = 0;
    int64_t symbols = 0;
    try {
        for (std::size_t at = 0; at < size; at += piece) {
            const std::size_t take = std::min(piece, size - at);
            buffer.insert(buffer.end(), data + at, data + at + take);
            decoder.getReader().reset(buffer.data(), static_cast<int32_t>(buffer.size()), 2, bitOffset);
            symbols += decoder.decode(static_cast<int32_t>(buffer.size()));
            if (decoder.getCodeBits() > maxBits)
                __builtin_trap();
            const int64_t consumed = decoder.getReader().getBitPosition();
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(consumed / 8));
            bitOffset = consumed % 8;
            // Far more symbols than codes can carry would mean a runaway string walk.
            if (writer->getByteCount() > (1 << 28))
                __builtin_trap();
        }
    } catch (const zimra::CFileCorruptedError&) {
    } catch (const zimra::CEndOfStreamError&) {
    }
    if (writer->getByteCount() < symbols)
        __builtin_trap();
    return 0;
}
