// A position in a string: character index and byte offset, so that no operation rescans the text.
#pragma once

#include <cstdint>

namespace zimra {

// (-1, -1) means "not found" as a result and "the end" as an argument; (0, 0) is the start. The
// byte offset is trusted as given: a position is only meaningful for the string (or an equally
// encoded copy) that produced it.
struct StringPos {
    int32_t index = 0;
    int32_t byteOffset = 0;

    constexpr bool isEnd() const { return index == -1; }
    friend constexpr bool operator==(const StringPos&, const StringPos&) = default;
};

inline constexpr StringPos kStringStart{0, 0};
inline constexpr StringPos kStringEnd{-1, -1};

}  // namespace zimra
