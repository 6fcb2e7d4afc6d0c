// The process-wide Unicode character table: general categories and simple case mappings.
#pragma once

#include <cstdint>

namespace zimra {

// Two-level page tables: blocks of code points point to shared pages, so that a lookup is two
// array reads while the built-in data stays small. A code point outside 0..count-1 has no entry:
// its category is 0 (unassigned) and its deltas are 0, so case mappings leave it unchanged.
struct CUnicodeTable {
    static constexpr int kCategoryPageSize = 128;
    static constexpr int kDeltaPageSize = 512;

    int32_t count = 0;
    uint8_t* categoryPages = nullptr;
    uint8_t** categoryIndex = nullptr;
    int16_t* deltaPool = nullptr;
    int16_t** lowerIndex = nullptr;
    int16_t** upperIndex = nullptr;
    int16_t** titleIndex = nullptr;

    // Replaces the contents with the packed data; false (and an empty table) when the data is
    // malformed or memory runs out.
    bool loadUnicodeTable(int32_t count,
                          const uint8_t* packedCategoryIndex, int32_t categoryIndexBytes,
                          const uint8_t* packedCategoryPages, int32_t categoryPagesBytes,
                          int32_t categoryPageCount,
                          const uint8_t* packedLowerIndex, int32_t lowerIndexBytes,
                          const uint8_t* packedUpperIndex, int32_t upperIndexBytes,
                          const uint8_t* packedTitleIndex, int32_t titleIndexBytes,
                          const uint8_t* packedDeltaPool, int32_t deltaPoolBytes,
                          int32_t deltaPageCount);
    // Forgets the arrays without freeing them.
    void clearUnicodeTable();
    void freeUnicodeTable();

    // The category byte: class in the high four bits, member in the low four.
    uint8_t getCategory(uint32_t cp) const {
        return cp < static_cast<uint32_t>(count) ? categoryIndex[cp >> 7][cp & 127] : 0;
    }
    int32_t getLowerDelta(uint32_t cp) const {
        return cp < static_cast<uint32_t>(count) ? lowerIndex[cp >> 9][cp & 511] : 0;
    }
    int32_t getUpperDelta(uint32_t cp) const {
        return cp < static_cast<uint32_t>(count) ? upperIndex[cp >> 9][cp & 511] : 0;
    }
    int32_t getTitleDelta(uint32_t cp) const {
        return cp < static_cast<uint32_t>(count) ? titleIndex[cp >> 9][cp & 511] : 0;
    }
};

// Expands run-length packed data into exactly outLength bytes (width 1: bytes; width 2: native
// int16 values holding 15-bit signed numbers, outLength counting bytes). The new[]-allocated result
// has one spare zero byte at its end; null when the packed data is malformed.
uint8_t* unpackRunLength(const uint8_t* packed, int32_t packedLength, int32_t width,
                         int32_t outLength);

// The table the string code folds and converts case with, loaded with the built-in Unicode 4.0
// data before any ordinary static initialiser runs.
extern CUnicodeTable gUnicodeTable;

}  // namespace zimra
