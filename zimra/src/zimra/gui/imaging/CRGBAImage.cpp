// The in-memory RGBA image: allocation, pixel-wide operations, flips and scaling.
#include "zimra/gui/imaging/CRGBAImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

#include "zimra/CError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CInvalidArgError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CRGBAImageScan.h"
#include "zimra/gui/imaging/IImageScanConverterManager.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/imaging/ImageScaling.h"

namespace zimra::gui {

namespace rgbaimage {

// The opacity as an alpha value of `bits` bits: NaN and values outside 0..1 are taken as the nearer end,
// so that no value spills into the other channels.
uint32_t alphaValue(int32_t bits, double opacity) {
    if (!(opacity > 0.0))
        opacity = 0.0;
    if (opacity > 1.0)
        opacity = 1.0;
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint32_t>(max * opacity);
}

void storePixel(uint8_t* at, uint32_t value, int32_t bytes) {
    for (int32_t k = 0; k < bytes; ++k)
        at[k] = static_cast<uint8_t>(value >> (8 * k));
}

uint32_t loadPixel(const uint8_t* at, int32_t bytes) {
    uint32_t value = 0;
    for (int32_t k = 0; k < bytes; ++k)
        value |= static_cast<uint32_t>(at[k]) << (8 * k);
    return value;
}

}  // namespace rgbaimage

CRGBAImage::CRGBAImage(int32_t width, int32_t height, const IRGBAPixelFormat& format, int32_t stride)
    : layout(RGBALayout::of(format)) {
    initialise(nullptr, width, height, stride, true);
}

CRGBAImage::CRGBAImage(uint8_t* pixels, int32_t width, int32_t height, const IRGBAPixelFormat& format,
                       int32_t stride, bool ownsBuffer)
    : layout(RGBALayout::of(format)) {
    initialise(pixels, width, height, stride, ownsBuffer);
}

CRGBAImage::CRGBAImage(IImage& other, const IRGBAPixelFormat& format, int32_t stride)
    : layout(RGBALayout::of(format)) {
    const CSize size = other.getSize();
    initialise(nullptr, size.width, size.height, stride, true);
    P<IImageScan> scan = other.createScan(format, nullptr, nullptr);
    copyLines(*scan);
}

CRGBAImage::CRGBAImage(const P<IImageScan>& scan, const IRGBAPixelFormat& format, int32_t stride)
    : layout(RGBALayout::of(format)) {
    const CRect rect = scan->getRect();
    initialise(nullptr, rect.width, rect.height, stride, true);
    P<IImageScan> converter = get<IImageScanConverterManager>()->createConverter(scan, format);
    copyLines(*converter);
}

CRGBAImage::~CRGBAImage() {
    releaseBuffer();
}

void CRGBAImage::initialise(uint8_t* pixels, int32_t newWidth, int32_t newHeight, int32_t newStride,
                            bool owns) {
    if (!layout.isUsable())
        throw CInvalidArgError(String("format"), String("CRGBAImage"));
    if (newWidth < 0 || newHeight < 0)
        throw CInvalidArgError(String("size"), String("CRGBAImage"));
    const int32_t pixelBytes = layout.bytesPerPixel();
    const int64_t rowBytes = static_cast<int64_t>(pixelBytes) * newWidth;
    const int64_t strideValue = newStride == 0 ? rowBytes : newStride;
    const int64_t strideMagnitude = strideValue < 0 ? -strideValue : strideValue;
    if (strideMagnitude < rowBytes)
        throw CInvalidArgError(String("stride"), String("CRGBAImage"));
    const int64_t bytes = strideMagnitude * newHeight;
    if (bytes > kMaxImageBufferBytes || strideMagnitude > kMaxImageBufferBytes)
        throw COutOfmemoryException(String("The image is too large."));

    if (!tracker)
        tracker = get<IAllocationTracker>();
    width = newWidth;
    height = newHeight;
    bytesPerPixel = pixelBytes;
    stride = static_cast<int32_t>(strideValue);
    bufferSize = static_cast<int32_t>(bytes);
    if (bytes == 0) {
        buffer = nullptr;
        ownsBuffer = false;
        if (pixels && owns)
            delete[] pixels;
    } else if (pixels) {
        buffer = pixels;
        ownsBuffer = owns;
    } else {
        tracker->reportAllocation(bufferSize);
        buffer = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
        if (!buffer) {
            tracker->reportRelease(bufferSize);
            throw COutOfmemoryException(String("Not enough memory for the image."));
        }
        ownsBuffer = true;
    }
    row0 = buffer && stride < 0 ? buffer + strideMagnitude * (height - 1) : buffer;
    opaque = false;
}

void CRGBAImage::releaseBuffer() {
    if (buffer && ownsBuffer) {
        if (tracker)
            tracker->reportRelease(bufferSize);
        delete[] buffer;
    }
    buffer = nullptr;
    row0 = nullptr;
}

void CRGBAImage::copyLines(IImageScan& scan) {
    uint8_t* destination = row0;
    const int64_t rowBytes = static_cast<int64_t>(width) * bytesPerPixel;
    for (int32_t r = 0; r < height; ++r) {
        if (!scan.nextLine())
            throw CImageConversionError(String("the source has fewer lines than the image"));
        const int32_t length = scan.getLineLength(0);
        std::memcpy(destination, scan.getLine(0), static_cast<size_t>(std::min<int64_t>(length, rowBytes)));
        destination += stride;
    }
}

P<IPixelFormat> CRGBAImage::getPixelFormat() const {
    return create<CRGBAPixelFormat>(layout);
}

P<IRGBAPixelFormat> CRGBAImage::getRGBAPixelFormat() const {
    return create<CRGBAPixelFormat>(layout);
}

P<IImageScan> CRGBAImage::tryCreateScan(const IPixelFormat& format, const CRect* rect,
                                        IImageScanConverterFactory* factory) {
    P<IImageScan> scan = create<CRGBAImageScan>(P<IRGBAImage>(this), rect);
    if (CRGBAPixelFormat(layout).equals(&format))
        return scan;
    if (factory)
        return factory->tryCreateConverter(scan, format);
    return get<IImageScanConverterManager>()->tryCreateConverter(scan, format);
}

P<IImageScan> CRGBAImage::createScan(const IPixelFormat& format, const CRect* rect,
                                     IImageScanConverterFactory* factory) {
    P<IImageScan> scan = create<CRGBAImageScan>(P<IRGBAImage>(this), rect);
    if (CRGBAPixelFormat(layout).equals(&format))
        return scan;
    if (factory)
        return factory->createConverter(scan, format);
    return get<IImageScanConverterManager>()->createConverter(scan, format);
}

void CRGBAImage::fill(uint32_t color, double opacity) {
    uint32_t value = 0;
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t bits = layout.bits[c];
        if (bits == 0)
            continue;
        const uint32_t component = (color >> (8 * c)) & 0xFF;
        value |= (component >> (8 - bits)) << layout.offsets[c];
    }
    if (layout.bits[3] > 0)
        value |= rgbaimage::alphaValue(layout.bits[3], opacity) << layout.offsets[3];
    uint8_t pattern[4];
    rgbaimage::storePixel(pattern, value, bytesPerPixel);
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* at = row0 + static_cast<ptrdiff_t>(r) * stride;
        if (bytesPerPixel == 4) {
            uint32_t word;
            std::memcpy(&word, pattern, 4);
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(at + 4 * x, &word, 4);
        } else {
            for (int32_t x = 0; x < width; ++x, at += bytesPerPixel)
                std::memcpy(at, pattern, static_cast<size_t>(bytesPerPixel));
        }
    }
    opaque = opacity == 1.0;
}

void CRGBAImage::setAlpha(double opacity) {
    const int32_t bits = layout.bits[3];
    if (bits > 0) {
        const uint32_t mask = ((1u << bits) - 1) << layout.offsets[3];
        const uint32_t value = rgbaimage::alphaValue(bits, opacity) << layout.offsets[3];
        uint8_t keep[4];
        uint8_t put[4];
        rgbaimage::storePixel(keep, ~mask, 4);
        rgbaimage::storePixel(put, value, 4);
        for (int32_t r = 0; r < height; ++r) {
            uint8_t* at = row0 + static_cast<ptrdiff_t>(r) * stride;
            for (int32_t x = 0; x < width; ++x, at += bytesPerPixel) {
                for (int32_t k = 0; k < bytesPerPixel; ++k)
                    at[k] = static_cast<uint8_t>((at[k] & keep[k]) | put[k]);
            }
        }
    }
    opaque = opacity == 1.0;
}

void CRGBAImage::updateOpaque() {
    opaque = true;
    const int32_t bits = layout.bits[3];
    if (bits == 0)
        return;
    if (bits == 8 && layout.offsets[3] % 8 == 0) {
        // A whole alpha byte: look at it alone, a row at a time.
        const int32_t alphaByte = layout.offsets[3] / 8;
        for (int32_t r = 0; r < height; ++r) {
            const uint8_t* at = row0 + static_cast<ptrdiff_t>(r) * stride + alphaByte;
            uint8_t all = 0xFF;
            for (int32_t x = 0; x < width; ++x)
                all &= at[static_cast<ptrdiff_t>(x) * bytesPerPixel];
            if (all != 0xFF) {
                opaque = false;
                return;
            }
        }
        return;
    }
    const uint32_t mask = ((1u << bits) - 1) << layout.offsets[3];
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* at = row0 + static_cast<ptrdiff_t>(r) * stride;
        for (int32_t x = 0; x < width; ++x, at += bytesPerPixel) {
            if ((rgbaimage::loadPixel(at, bytesPerPixel) & mask) != mask) {
                opaque = false;
                return;
            }
        }
    }
}

void CRGBAImage::flipHorizontally() {
    const int32_t n = bytesPerPixel;
    for (int32_t r = 0; r < height; ++r) {
        uint8_t* row = row0 + static_cast<ptrdiff_t>(r) * stride;
        for (int32_t j = 0; j < width / 2; ++j) {
            uint8_t* a = row + static_cast<ptrdiff_t>(j) * n;
            uint8_t* b = row + static_cast<ptrdiff_t>(width - 1 - j) * n;
            for (int32_t k = 0; k < n; ++k)
                std::swap(a[k], b[k]);
        }
    }
}

void CRGBAImage::flipVertically() {
    if (height > 0)
        row0 += static_cast<ptrdiff_t>(stride) * (height - 1);
    stride = -stride;
}

void CRGBAImage::scale(int32_t newWidth, int32_t newHeight, int32_t mode) {
    if (newWidth == width && newHeight == height)
        return;
    if (mode < kScaleNearest || mode > kScaleFiltered)
        throw CError(String("unknown scaling mode"), String(""));
    if (bytesPerPixel != 4)
        throw CInvalidArgError(String("format (scaling needs 32-bit pixels)"), String("scale"), this);
    if (newWidth < 0 || newHeight < 0)
        throw CInvalidArgError(String("size"), String("scale"), this);

    const uint8_t* oldRow0 = row0;
    const int32_t oldWidth = width;
    const int32_t oldHeight = height;
    const int32_t oldStride = stride;
    uint8_t* oldBuffer = buffer;
    const int32_t oldSize = bufferSize;
    const bool oldOwned = ownsBuffer;
    buffer = nullptr;
    try {
        initialise(nullptr, newWidth, newHeight, 0, true);
    } catch (...) {
        // Nothing changed yet: put the old pixels back.
        width = oldWidth;
        height = oldHeight;
        stride = oldStride;
        buffer = oldBuffer;
        bufferSize = oldSize;
        ownsBuffer = oldOwned;
        row0 = const_cast<uint8_t*>(oldRow0);
        throw;
    }
    if (newWidth > 0 && newHeight > 0) {
        if (oldWidth == 0 || oldHeight == 0) {
            std::memset(buffer, 0, static_cast<size_t>(bufferSize));
        } else if (mode == kScaleNearest) {
            scaleNearest(oldRow0, oldWidth, oldHeight, oldStride, row0, 0, 0, newWidth, newHeight, stride);
        } else if (mode == kScaleBilinear) {
            scaleBilinear(oldRow0, oldWidth, oldHeight, oldStride, row0, 0, 0, newWidth, newHeight, stride);
        } else {
            scaleHighQuality(oldRow0, oldWidth, oldHeight, oldStride, row0, 0, 0, newWidth, newHeight, stride);
        }
    }
    if (oldBuffer && oldOwned) {
        tracker->reportRelease(oldSize);
        delete[] oldBuffer;
    }
}

}  // namespace zimra::gui
