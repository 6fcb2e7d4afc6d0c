// Putting the lines of an image scan into 32-bit destination pixels: copied, or composited source over
// destination with the source's alpha (bits 24-31) and an extra opacity.
#pragma once

#include <cstdint>

#include "zimra/gui/imaging/IImageScan.h"

namespace zimra::gui {

// Each routine takes `height` lines from the scan (source pixels from `start` on, `width` per row) into rows
// `stride` bytes apart from `destination`, and answers false as soon as the scan has no further line (rows
// already done stay written). The colour channels are treated alike, so their order only has to agree. The
// opacity is clamped to 0..1.
bool compositeRows(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                   int32_t height, double opacity, bool destinationOpaque, bool sourceOpaque);
bool blendRowsOverOpaque(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                         int32_t height);
bool blendRowsOverOpaqueScaled(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start,
                               int32_t width, int32_t height, double opacity);
// The result colour is not divided by the result alpha: s·a + d·ad·(1 − a).
bool blendRowsOverAlpha(uint32_t* destination, int32_t stride, IImageScan& scan, int32_t start, int32_t width,
                        int32_t height, double opacity);

}  // namespace zimra::gui
