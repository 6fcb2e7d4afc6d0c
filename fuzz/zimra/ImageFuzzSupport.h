// What the image-loader fuzz targets share: the input as a memory stream, and a walk over every pixel of
// what came out, so that a wrong size or stride shows as a sanitizer report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IImage.h"
#include "zimra/gui/imaging/ImageLimits.h"

namespace imagefuzz {

inline zimra::P<zimra::CMemoryIOStream> streamOf(const uint8_t* data, size_t size) {
    return zimra::create<zimra::CMemoryIOStream>(zimra::P<zimra::IMemoryBlock>(
        zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(size), data)));
}

inline void touch(zimra::gui::IImage& image) {
    const zimra::CSize size = image.getSize();
    if (!zimra::gui::isImageSizeAllowed(size.width, size.height))
        __builtin_trap();
    zimra::P<zimra::gui::IImageScan> scan = image.createScan(*zimra::gui::CRGBAPixelFormat::createRGBA32());
    volatile uint32_t sum = 0;
    for (int32_t y = 0; y < size.height; ++y) {
        if (!scan->nextLine())
            __builtin_trap();
        const uint8_t* line = scan->getLine(0);
        for (int32_t x = 0; x < size.width * 4; x += 61)
            sum = sum + line[x];
        if (size.width > 0)
            sum = sum + line[size.width * 4 - 1];
    }
}

}  // namespace imagefuzz
