// A text argument of string operations, read in place.
#pragma once

#include <cstdint>
#include <cstring>

namespace zimra {

// {data, length in units}. T is char (Latin-1), char16_t (UTF-16) or char32_t (UTF-32). A length of
// -1 means that the text ends at its zero unit; the first operation that needs the length computes
// it and stores it here, so one argument is scanned once however many operations read it.
template <class T>
struct TTextRef {
    const T* data;
    int32_t length;

    int32_t resolveLength() {
        if (length < 0) {
            size_t n = 0;
            if constexpr (sizeof(T) == 1) {
                n = std::strlen(reinterpret_cast<const char*>(data));
            } else {
                while (data[n] != 0)
                    ++n;
            }
            length = static_cast<int32_t>(n);
        }
        return length;
    }
};

}  // namespace zimra
