// Constants of the archive's part layout shared by the writer and the readers.
#pragma once

#include <cstdint>

namespace crvarc {

inline constexpr char kPartSignatureText[] = "CRVBACKUP";
inline constexpr std::uint64_t kPartSignatureSize = 9;
inline constexpr std::uint8_t kStartCode[8] = {0x61, 0xDE, 0x15, 0xE3, 0x86, 0x9C, 0xB1, 0xF5};
inline constexpr std::uint8_t kEndCode[8] = {0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr std::uint32_t kUnknown32 = 0xFFFFFFFFu;
// Content bytes of an "ARIT" record besides its path and properties block.
inline constexpr std::uint64_t kItemRecordFixedSize = 76;

}  // namespace crvarc
