// A list argument of string operations: several texts, read in place.
#pragma once

#include <cstdint>

namespace zimra {

inline bool isListEnd(const char* item) { return item == nullptr; }
inline bool isListEnd(const char16_t* item) { return item == nullptr; }

// {items, count}. T is const char* (zero-terminated Latin-1), const char16_t* (zero-terminated
// UTF-16) or String. A count of -1 means that the list ends at its first null item (a null
// pointer, or a null String); it is counted once and stored here.
template <class T>
struct TTextList {
    const T* items;
    int32_t count;

    int32_t resolveCount() {
        if (count < 0) {
            int32_t n = 0;
            while (!isListEnd(items[n]))
                ++n;
            count = n;
        }
        return count;
    }
};

}  // namespace zimra
