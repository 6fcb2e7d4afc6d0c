// Reading the names of DVD-Video files (VIDEO_TS.IFO, VTS_01_1.VOB ...).
#pragma once

#include <cstdint>

namespace vexa {

namespace dvdkind {
inline constexpr int Ifo = 0;
inline constexpr int Vob = 1;
inline constexpr int Bup = 2;
}  // namespace dvdkind

// True for a DVD-Video file name; the outputs are optional and set to 0 first.
bool readDvdFileName(const char* name, int* kind, int* titleSet, int* part);

}  // namespace vexa
