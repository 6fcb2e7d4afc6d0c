// The model table of driver selection (private to the device classes).
#pragma once

#include <cstdint>

namespace scsi {

struct ModelEntry {
    const char* text;
    std::uint8_t compareLength;
    // Compared with the product part alone (the text from its ninth character on).
    bool productOnly;
    std::int16_t number;
};

inline constexpr int kModelTableSize = 750;
extern const ModelEntry kModelTable[kModelTableSize];

}  // namespace scsi
