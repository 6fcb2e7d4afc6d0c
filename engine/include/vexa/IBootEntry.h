// The El Torito boot entry settings a caller gives a bootable volume.
#pragma once

#include "vexa/IString.h"

namespace vexa {

struct IBootEntry : virtual IInterface {
    // The identifier text of the validation entry, with a reference, or null.
    virtual IString* identifier() = 0;
    // 0 no emulation, 1 to 3 diskette emulations, 4 hard disk.
    virtual std::uint8_t mediaType() = 0;
    // 0 x86, 1 PowerPC, 2 Mac, 0xEF EFI (the catalogue keeps its low 4 bits).
    virtual std::uint8_t platform() = 0;
    virtual std::uint16_t loadSegment() = 0;
    virtual std::uint16_t sectorCount() = 0;

protected:
    virtual ~IBootEntry() = default;
};

}  // namespace vexa
