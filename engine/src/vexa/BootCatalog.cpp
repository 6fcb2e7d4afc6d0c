// The El Torito boot catalogue: validation entry and initial (default) entry.
#include "vexa/BootCatalog.h"

#include "vexa/CPtr.h"
#include "vexa/EngineRoot.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vexa {

IReadStream* makeBootCatalog(IBootEntry* entry, std::int32_t bootImageBlock) {
    auto manager = CPtr<IEngineManager>::adopt(globalEngineManager());
    if (!manager || !entry)
        return nullptr;
    auto* catalog = static_cast<unsigned char*>(std::calloc(2048, 1));
    if (!catalog)
        return nullptr;

    catalog[0] = 1;
    catalog[1] = entry->platform() & 0x0F;
    auto identifier = CPtr<IString>::adopt(entry->identifier());
    if (identifier) {
        const char* text = identifier->text8();
        const std::size_t n = std::min<std::size_t>(std::strlen(text), 24);
        std::memcpy(catalog + 4, text, n);
    } else {
        std::memcpy(catalog + 4, "Corvane", 8);
    }
    catalog[30] = 0x55;
    catalog[31] = 0xAA;
    std::uint16_t sum = 0;
    for (int i = 0; i < 32; i += 2)
        sum = static_cast<std::uint16_t>(sum + (catalog[i] | (catalog[i + 1] << 8)));
    const std::uint16_t checksum = static_cast<std::uint16_t>(0x10000 - sum);
    catalog[28] = checksum & 0xFF;
    catalog[29] = checksum >> 8;

    catalog[32] = 0x88;
    catalog[33] = entry->mediaType();
    const std::uint16_t segment = entry->loadSegment();
    catalog[34] = segment & 0xFF;
    catalog[35] = segment >> 8;
    catalog[36] = 0;
    const std::uint16_t count = entry->sectorCount();
    catalog[38] = count & 0xFF;
    catalog[39] = count >> 8;
    const auto block = static_cast<std::uint32_t>(bootImageBlock);
    for (int i = 0; i < 4; ++i)
        catalog[40 + i] = static_cast<unsigned char>(block >> (8 * i));

    IReadStream* stream = manager->createOwnedMemoryStream(catalog, 2048, &std::free, nullptr);
    if (!stream)
        std::free(catalog);
    return stream;
}

}  // namespace vexa
