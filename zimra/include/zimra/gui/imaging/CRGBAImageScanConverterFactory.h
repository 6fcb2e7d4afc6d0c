// The converter factory for any pair of RGBA pixel formats.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageScanConverterFactory.h"

namespace zimra::gui {

class CRGBAImageScanConverterFactory : public CObject, public virtual IImageScanConverterFactory {
public:
    // A CRGBAImageScanConverter when both the scan's format and the target are RGBA formats (also two equal
    // ones), else null.
    P<IImageScan> tryCreateConverter(const P<IImageScan>& scan, const IPixelFormat& target) override;
    // CImageConversionError "Cannot convert from '<source>' to '<target>'." instead of null.
    P<IImageScan> createConverter(const P<IImageScan>& scan, const IPixelFormat& target) override;
};

}  // namespace zimra::gui
