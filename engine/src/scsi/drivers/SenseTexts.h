// The additional-sense text table (private to the drivers).
#pragma once

#include <cstdint>

namespace scsi {

struct AscText {
    std::uint16_t code;  // (ASC << 8) | ASCQ
    const char* text;
};

inline constexpr int kAscTextCount = 506;
extern const AscText kAscTexts[kAscTextCount];

}  // namespace scsi
