// The engine's disc types (0 to 19): names, families and what can be done with each; CD addresses.
#pragma once

#include "vexa/IString.h"

#include <cstdint>

namespace vexa {

// Engine disc-type ids.
namespace disctype {
inline constexpr std::int32_t CdRom = 0;
inline constexpr std::int32_t CdR = 1;
inline constexpr std::int32_t CdRw = 2;
inline constexpr std::int32_t DvdRom = 3;
inline constexpr std::int32_t DvdRam = 4;
inline constexpr std::int32_t DvdMinusR = 5;
inline constexpr std::int32_t DvdPlusR = 6;
inline constexpr std::int32_t DvdMinusRw = 7;
inline constexpr std::int32_t DvdPlusRw = 8;
inline constexpr std::int32_t DvdPlusRDl = 9;
inline constexpr std::int32_t DvdMinusRwRestricted = 10;
inline constexpr std::int32_t DvdMinusRDl = 11;
inline constexpr std::int32_t DvdMinusRDlJump = 12;
inline constexpr std::int32_t BdRom = 13;
inline constexpr std::int32_t BdR = 14;
inline constexpr std::int32_t BdRRandom = 15;
inline constexpr std::int32_t BdRe = 16;
inline constexpr std::int32_t HdDvdRom = 17;
inline constexpr std::int32_t HdDvdR = 18;
inline constexpr std::int32_t HdDvdRw = 19;
inline constexpr std::int32_t Count = 20;
}  // namespace disctype

// Disc-type families (classes): 0 CD, 1 DVD, 2 Blu-ray, 3 HD DVD, -1 unknown.
namespace discclass {
inline constexpr std::int32_t Unknown = -1;
inline constexpr std::int32_t CD = 0;
inline constexpr std::int32_t DVD = 1;
inline constexpr std::int32_t BD = 2;
inline constexpr std::int32_t HDDVD = 3;
}  // namespace discclass

// The engine's name of a type ("DVD-R", "BD-R (RR)" ...), "UNKNOWN" for any other value.
const char* DiscTypeText(std::int32_t type);
// The same as a new engine string with one reference (made by the process-wide engine manager
// when one is set, else directly).
IString* DiscTypeName(std::int32_t type);
std::int32_t DiscTypeClass(std::int32_t type);
// "DVD-R DL (LJ)" and "BD-R (RR)" count as not writable; "BD-R (RR)" counts as rewritable.
bool IsRewritableDiscType(std::int32_t type);
bool IsWritableDiscType(std::int32_t type);
bool IsReadOnlyDiscType(std::int32_t type);

// Minute-second-frame address of a logical block (the 150 frames of the first pre-gap included).
struct Msf {
    std::int64_t minutes = 0;
    std::int32_t seconds = 0;
    std::int32_t frames = 0;
};
inline constexpr std::int64_t kFramesPerSecond = 75;
inline constexpr std::int64_t kFramesPerMinute = 4500;
inline constexpr std::int64_t kPregapFrames = 150;

Msf LbaToMsf(std::int64_t lba);
std::int64_t MsfToLba(const Msf& msf);
// The frame part of LbaToMsf.
std::int32_t LbaToMsfFrame(std::int64_t lba);

}  // namespace vexa
