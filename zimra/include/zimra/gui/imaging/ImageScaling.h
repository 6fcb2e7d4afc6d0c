// The scaling kernels for images of 32-bit pixels (channel order irrelevant): nearest neighbour, bilinear, and
// a high-quality resampler in linear light.
#pragma once

#include <cstdint>

namespace zimra::gui {

// Every kernel reads srcWidth × srcHeight pixels from `src` (row 0, rows srcStride bytes apart) and writes
// dstWidth × dstHeight pixels whose top-left pixel lies at row dstY, column dstX of `dst` (row 0, rows
// dstStride bytes apart). Strides may be negative and wider than the rows. An empty destination writes
// nothing; an empty source with a non-empty destination is refused with CInvalidArgError.
//
// Nearest and bilinear split the destination rows over the imaging thread pool.
void scaleNearest(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                  int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride);
void scaleBilinear(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                   int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride);
// Works in linear light (gamma 2.2): an area filter when either direction shrinks, else a two-lobe Lanczos
// filter; all four bytes, alpha included, go through the gamma conversion.
void scaleHighQuality(const uint8_t* src, int32_t srcWidth, int32_t srcHeight, int32_t srcStride, uint8_t* dst,
                      int32_t dstX, int32_t dstY, int32_t dstWidth, int32_t dstHeight, int32_t dstStride);

}  // namespace zimra::gui
