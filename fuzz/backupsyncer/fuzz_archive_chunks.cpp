// Fuzzes the chunk reader: walks the input's chunks forwards, reading strings, skipping and seeking
// inside them, then backwards from its end.
#include "FuzzPartStream.h"

#include "backupsyncerlib/archive/CChunkReader.h"
#include "backupsyncerlib/archive/CChunkReaderStream.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPropertyList.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CFuzzPartStream source(data, size);
    source.beginPart(crvarc::kUnknown);
    crvarc::CChunkReader reader(&source);
    try {
        for (int chunks = 0; chunks < 64 && reader.openChunk(); ++chunks) {
            const char kind = reader.getId()[0];
            if (kind == 'S') {
                reader.readString();
            } else if (kind == 'P') {
                crvarc::CPropertyList properties;
                properties.read(reader);
            } else if (kind == 'K' && reader.getLength() != crvarc::kUnknown) {
                reader.seek(reader.getLength() / 2);
            }
            if (reader.getLength() == crvarc::kUnknown) {
                crvarc::CChunkReaderStream content(&reader);
                std::uint8_t scratch[256];
                content.read(scratch, sizeof scratch);
                reader.closeChunk();
            } else {
                reader.skipToEnd();
            }
        }
    } catch (const crvarc::CError&) {
    }
    try {
        reader.reset();
        reader.findChunkBackwards("ARCT");
    } catch (const crvarc::CError&) {
    }
    return 0;
}
