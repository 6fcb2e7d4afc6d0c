// Makers of scans that convert the lines of another scan into a wanted pixel format.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/imaging/IImageScan.h"
#include "zimra/gui/imaging/IPixelFormat.h"

namespace zimra::gui {

class IImageScanConverterFactory : public virtual IBase {
public:
    // Null when this factory cannot convert between the two formats.
    virtual P<IImageScan> tryCreateConverter(const P<IImageScan>& scan, const IPixelFormat& target) = 0;
    // CImageConversionError instead of null.
    virtual P<IImageScan> createConverter(const P<IImageScan>& scan, const IPixelFormat& target) = 0;
};

}  // namespace zimra::gui
