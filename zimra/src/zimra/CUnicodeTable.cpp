// Unpacks the built-in Unicode character table during start-up.
#include "zimra/CUnicodeTable.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace zimra {

namespace {
#include "UnicodeTable.inc"
}  // namespace

uint8_t* unpackRunLength(const uint8_t* packed, int32_t packedLength, int32_t width,
                         int32_t outLength) {
    if ((width != 1 && width != 2) || packedLength < 0 || outLength < 0 || outLength % width != 0 ||
        (packed == nullptr && packedLength > 0))
        return nullptr;
    uint8_t* out = new (std::nothrow) uint8_t[static_cast<size_t>(outLength) + 1];
    if (out == nullptr)
        return nullptr;
    out[outLength] = 0;
    int32_t in = 0;
    int32_t written = 0;
    while (in < packedLength) {
        const uint8_t control = packed[in];
        int32_t run;
        if (control < 0x80) {
            run = 1;  // the control byte is the value's first byte
        } else if (control >= 0xC0) {
            run = (control & 0x3F) + 1;
            in += 1;
        } else {
            if (packedLength - in < 2)
                break;
            run = (((control & 0x3F) << 8) | packed[in + 1]) + 65;
            in += 2;
        }
        if (packedLength - in < width)
            break;
        if ((outLength - written) / width < run)
            break;
        if (width == 1) {
            std::memset(out + written, packed[in], static_cast<size_t>(run));
        } else {
            int32_t value = ((packed[in] << 8) | packed[in + 1]) & 0x7FFF;
            if (value & 0x4000)
                value -= 0x8000;
            const int16_t v = static_cast<int16_t>(value);
            for (int32_t k = 0; k < run; ++k)
                std::memcpy(out + written + k * 2, &v, 2);
        }
        in += width;
        written += run * width;
    }
    if (in != packedLength || written != outLength) {
        delete[] out;
        return nullptr;
    }
    return out;
}

void CUnicodeTable::clearUnicodeTable() {
    count = 0;
    categoryPages = nullptr;
    categoryIndex = nullptr;
    deltaPool = nullptr;
    lowerIndex = nullptr;
    upperIndex = nullptr;
    titleIndex = nullptr;
}

void CUnicodeTable::freeUnicodeTable() {
    delete[] categoryPages;
    delete[] categoryIndex;
    delete[] reinterpret_cast<uint8_t*>(deltaPool);
    delete[] lowerIndex;
    delete[] upperIndex;
    delete[] titleIndex;
    clearUnicodeTable();
}

namespace {

// Turns unpacked page numbers into page pointers; false when a number names no page.
template <typename T>
T** buildIndex(const uint8_t* pageNumbers, int32_t entries, T* pages, int32_t pageCount,
               int32_t pageSize) {
    T** index = new (std::nothrow) T*[static_cast<size_t>(entries)];
    if (index == nullptr)
        return nullptr;
    for (int32_t k = 0; k < entries; ++k) {
        if (pageNumbers[k] >= pageCount) {
            delete[] index;
            return nullptr;
        }
        index[k] = pages + static_cast<ptrdiff_t>(pageNumbers[k]) * pageSize;
    }
    return index;
}

}  // namespace

bool CUnicodeTable::loadUnicodeTable(int32_t newCount,
                                     const uint8_t* packedCategoryIndex, int32_t categoryIndexBytes,
                                     const uint8_t* packedCategoryPages, int32_t categoryPagesBytes,
                                     int32_t categoryPageCount,
                                     const uint8_t* packedLowerIndex, int32_t lowerIndexBytes,
                                     const uint8_t* packedUpperIndex, int32_t upperIndexBytes,
                                     const uint8_t* packedTitleIndex, int32_t titleIndexBytes,
                                     const uint8_t* packedDeltaPool, int32_t deltaPoolBytes,
                                     int32_t deltaPageCount) {
    freeUnicodeTable();
    // Bounds keep every product below int32 overflow; 256 pages is all an index byte can name.
    if (newCount <= 0 || newCount > 0x110000 || categoryPageCount <= 0 || categoryPageCount > 256 ||
        deltaPageCount <= 0 || deltaPageCount > 256)
        return false;
    const int32_t categoryBlocks = (newCount + kCategoryPageSize - 1) / kCategoryPageSize;
    const int32_t deltaBlocks = (newCount + kDeltaPageSize - 1) / kDeltaPageSize;

    uint8_t* pages = unpackRunLength(packedCategoryPages, categoryPagesBytes, 1,
                                     categoryPageCount * kCategoryPageSize);
    uint8_t* pool = unpackRunLength(packedDeltaPool, deltaPoolBytes, 2,
                                    deltaPageCount * kDeltaPageSize * 2);
    uint8_t* catIdx = unpackRunLength(packedCategoryIndex, categoryIndexBytes, 1, categoryBlocks);
    uint8_t* lowIdx = unpackRunLength(packedLowerIndex, lowerIndexBytes, 1, deltaBlocks);
    uint8_t* upIdx = unpackRunLength(packedUpperIndex, upperIndexBytes, 1, deltaBlocks);
    uint8_t* titIdx = unpackRunLength(packedTitleIndex, titleIndexBytes, 1, deltaBlocks);

    bool ok = pages && pool && catIdx && lowIdx && upIdx && titIdx;
    if (ok) {
        int16_t* deltas = reinterpret_cast<int16_t*>(pool);
        categoryPages = pages;
        deltaPool = deltas;
        categoryIndex = buildIndex(catIdx, categoryBlocks, pages, categoryPageCount,
                                   kCategoryPageSize);
        lowerIndex = buildIndex(lowIdx, deltaBlocks, deltas, deltaPageCount, kDeltaPageSize);
        upperIndex = buildIndex(upIdx, deltaBlocks, deltas, deltaPageCount, kDeltaPageSize);
        titleIndex = buildIndex(titIdx, deltaBlocks, deltas, deltaPageCount, kDeltaPageSize);
        ok = categoryIndex && lowerIndex && upperIndex && titleIndex;
        if (!ok)
            freeUnicodeTable();
    } else {
        delete[] pages;
        delete[] pool;
    }
    delete[] catIdx;
    delete[] lowIdx;
    delete[] upIdx;
    delete[] titIdx;
    if (ok)
        count = newCount;
    return ok;
}

// Zero-initialised before any code runs, so a lookup made before loading sees an empty table.
constinit CUnicodeTable gUnicodeTable;

namespace {

// Loads the table ahead of ordinary static initialisers, which may already convert case, and
// frees it after their destructors have run.
struct BuiltInTableLoader {
    BuiltInTableLoader() {
        gUnicodeTable.loadUnicodeTable(
            kUnicodeTableCount, kCategoryIndex, sizeof kCategoryIndex, kCategoryPages,
            sizeof kCategoryPages, kCategoryPageCount, kLowerIndex, sizeof kLowerIndex,
            kUpperIndex, sizeof kUpperIndex, kTitleIndex, sizeof kTitleIndex, kDeltaPool,
            sizeof kDeltaPool, kDeltaPageCount);
    }
    ~BuiltInTableLoader() { gUnicodeTable.freeUnicodeTable(); }
};

__attribute__((init_priority(101))) BuiltInTableLoader builtInTableLoader;

}  // namespace

}  // namespace zimra
