// The in-memory RGBA image: pixels in one buffer, owned or viewed, rows a signed stride apart.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IAllocationTracker.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IRGBAImage.h"

namespace zimra::gui {

// Row r starts at row 0 + r × stride; the default stride is bytesPerPixel × width without padding. With a
// negative stride row 0 is the last row of the buffer. Buffer sizes are computed in 64 bits; an image larger
// than kMaxImageBufferBytes (ImageLimits.h) raises COutOfmemoryException, a negative size CInvalidArgError.
class CRGBAImage : public CObject, public virtual IRGBAImage {
public:
    // Allocates its own buffer (contents undefined). A stride of 0 means the default.
    CRGBAImage(int32_t width, int32_t height, const IRGBAPixelFormat& format, int32_t stride = 0);
    // Uses the caller's memory; with `ownsBuffer` the image frees it with delete[] (allocate it with
    // new uint8_t[]). A null address allocates as above.
    CRGBAImage(uint8_t* pixels, int32_t width, int32_t height, const IRGBAPixelFormat& format, int32_t stride,
               bool ownsBuffer);
    // A copy of another image's pixels converted to `format` (CImageConversionError when no converter exists).
    CRGBAImage(IImage& other, const IRGBAPixelFormat& format, int32_t stride = 0);
    // The lines of a scan converted to `format`, as many as its rectangle is high.
    CRGBAImage(const P<IImageScan>& scan, const IRGBAPixelFormat& format, int32_t stride = 0);
    ~CRGBAImage() override;
    CRGBAImage(const CRGBAImage&) = delete;
    CRGBAImage& operator=(const CRGBAImage&) = delete;

    CSize getSize() const override { return CSize(width, height); }
    bool isOpaque() const override { return opaque; }
    P<IPixelFormat> getPixelFormat() const override;
    P<IImageScan> tryCreateScan(const IPixelFormat& format, const CRect* rect = nullptr,
                                IImageScanConverterFactory* factory = nullptr) override;
    P<IImageScan> createScan(const IPixelFormat& format, const CRect* rect = nullptr,
                             IImageScanConverterFactory* factory = nullptr) override;
    void setAttachedObject(const P<IBase>& object) override { attachedObject = object; }
    P<IBase> getAttachedObject() const override { return attachedObject; }
    void setAttachedData(const P<IBase>& object) override { attachedData = object; }
    P<IBase> getAttachedData() const override { return attachedData; }

    P<IRGBAPixelFormat> getRGBAPixelFormat() const override;
    uint8_t* getBuffer() override { return buffer; }
    const uint8_t* getBuffer() const override { return buffer; }
    int32_t getBufferSize() const override { return bufferSize; }
    void fill(uint32_t color, double opacity) override;
    void setAlpha(double opacity) override;
    uint8_t* getPixels() override { return row0; }
    const uint8_t* getPixels() const override { return row0; }
    void setOpaque(bool value) override { opaque = value; }
    void updateOpaque() override;
    int32_t getStride() const override { return stride; }
    void flipHorizontally() override;
    void flipVertically() override;
    void scale(int32_t newWidth, int32_t newHeight, int32_t mode) override;

    const RGBALayout& getLayout() const { return layout; }
    int32_t getBytesPerPixel() const { return bytesPerPixel; }

private:
    void initialise(uint8_t* pixels, int32_t width, int32_t height, int32_t stride, bool ownsBuffer);
    void releaseBuffer();
    void copyLines(IImageScan& scan);

    int32_t width = 0;
    int32_t height = 0;
    RGBALayout layout;
    int32_t bytesPerPixel = 0;
    uint8_t* buffer = nullptr;
    int32_t bufferSize = 0;
    bool ownsBuffer = false;
    uint8_t* row0 = nullptr;
    int32_t stride = 0;
    bool opaque = false;
    P<IBase> attachedObject;
    P<IBase> attachedData;
    P<IAllocationTracker> tracker;
};

}  // namespace zimra::gui
