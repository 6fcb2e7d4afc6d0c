// Fuzzes the archive's item reading: the part header, the data chunk's streams and records, each
// item's data, and the global index, as a restore and a browse read them.
#include "FuzzPartStream.h"

#include "backupsyncerlib/archive/CArchiveReader.h"
#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CIndexedArchiveReader.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Compressed data may stand for far more bytes than the input has: read a bounded amount.
    constexpr std::uint64_t kMaxBytes = 1u << 20;
    std::uint8_t buffer[65536];
    {
        CFuzzPartStream source(data, size);
        try {
            crvarc::CArchiveReader reader(1, &source, true, true);
            std::uint64_t total = 0;
            for (int items = 0; items < 1000 && total < kMaxBytes && reader.nextItem(); ++items) {
                if (!reader.hasItemData())
                    continue;
                reader.beginPart(crvarc::kUnknown);
                while (total < kMaxBytes) {
                    const std::size_t got = reader.read(buffer, sizeof buffer);
                    total += got;
                    if (got == 0)
                        break;
                }
            }
        } catch (const crvarc::CError&) {
        }
    }
    {
        CFuzzPartStream source(data, size);
        try {
            crvarc::CIndexedArchiveReader indexed(1, &source);
            if (!indexed.loadIndexPart() && indexed.getItemCount() > 0) {
                const auto& item = indexed.getItem(indexed.getItemCount() - 1);
                source.seek(0);
                indexed.openPartAt(false, static_cast<int>(item.firstPart));
                indexed.seekToItem(item.streamOffset, item.inStreamOffset);
                if (indexed.hasItemData()) {
                    indexed.beginPart(crvarc::kUnknown);
                    indexed.read(buffer, sizeof buffer);
                }
            }
        } catch (const crvarc::CError&) {
        }
    }
    return 0;
}
