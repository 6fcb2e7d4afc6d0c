// The table that multiplies 8-bit values by an 8-bit opacity with one multiplication and a shift by 16.
#pragma once

#include <array>
#include <cstdint>

namespace zimra::gui {

namespace opacityfactors {
constexpr std::array<int32_t, 256> build() {
    std::array<int32_t, 256> entries{};
    for (int32_t a = 0; a < 256; ++a)
        entries[static_cast<size_t>(a)] = a * 65536 / 255 + 1;
    return entries;
}
inline constexpr std::array<int32_t, 256> kEntries = build();
}  // namespace opacityfactors

// Entry a = floor(a × 65536 / 255) + 1, so that (v × entry[a]) >> 16 == floor(v × a / 255) for all 8-bit
// v and a. Built at compile time; it never changes.
class COpacityFactorTable {
public:
    static const int32_t* get() { return opacityfactors::kEntries.data(); }
};

}  // namespace zimra::gui
