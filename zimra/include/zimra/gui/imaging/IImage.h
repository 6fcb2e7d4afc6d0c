// An image: its size, pixel format and opacity, and scans of its pixels in any convertible format.
#pragma once

#include "zimra/CRect.h"
#include "zimra/CSize.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/imaging/IImageScan.h"
#include "zimra/gui/imaging/IImageScanConverterFactory.h"
#include "zimra/gui/imaging/IPixelFormat.h"

namespace zimra::gui {

class IImage : public virtual IBase {
public:
    virtual CSize getSize() const = 0;
    // True when the image has no meaningful alpha.
    virtual bool isOpaque() const = 0;
    virtual P<IPixelFormat> getPixelFormat() const = 0;
    // A scan of `rect` (the whole image when null) in `format`: the plain scan when the image already has
    // that format, else a converter from `factory` (the global converter manager when null); null when no
    // converter exists. The rectangle must lie inside the image.
    virtual P<IImageScan> tryCreateScan(const IPixelFormat& format, const CRect* rect = nullptr,
                                        IImageScanConverterFactory* factory = nullptr) = 0;
    // CImageConversionError instead of null.
    virtual P<IImageScan> createScan(const IPixelFormat& format, const CRect* rect = nullptr,
                                     IImageScanConverterFactory* factory = nullptr) = 0;
    // Two slots for client objects; the image only holds them.
    virtual void setAttachedObject(const P<IBase>& object) = 0;
    virtual P<IBase> getAttachedObject() const = 0;
    virtual void setAttachedData(const P<IBase>& object) = 0;
    virtual P<IBase> getAttachedData() const = 0;
};

}  // namespace zimra::gui
