// A width and a height in the framework's integer coordinate space.
#pragma once

#include <cstdint>

namespace zimra {

struct CSize {
    int32_t width = 0;
    int32_t height = 0;

    constexpr CSize() = default;
    constexpr CSize(int32_t width, int32_t height) : width(width), height(height) {}
    constexpr bool operator==(const CSize&) const = default;
};

}  // namespace zimra
