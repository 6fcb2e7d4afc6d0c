// Fuzz target: loads arbitrary bytes as a ".crvlang" language file and visits every entry read.
#include <cstddef>
#include <cstdint>

#include "zimra/CLanguageResourceReader.h"
#include "zimra/chf/CChunkFileError.h"
#include "zimra/chf/CMemStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    auto* stream = new chf::CMemStream();
    try {
        stream->write(data, static_cast<int>(size));
        stream->seek(0);
        zimra::CLanguageResourceReader reader;
        reader.load(stream);
        // The cursor must visit every entry read exactly once.
        std::size_t visited = 0;
        reader.resetEntries();
        while (reader.nextEntry())
            ++visited;
        if (visited != reader.getEntryCount())
            __builtin_trap();
    } catch (const chf::CChunkFileError&) {
    }
    stream->release();
    return 0;
}
