// The global registry of scan-converter factories, asked from the newest to the oldest.
#pragma once

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageScanConverterManager.h"

namespace zimra::gui {

// Factories are registered at start-up, before images are converted; the list is not locked.
class CImageScanConverterManager : public CObject, public virtual IImageScanConverterManager {
public:
    CImageScanConverterManager();

    void addFactory(const P<IImageScanConverterFactory>& factory) override;
    void removeFactory(const IImageScanConverterFactory* factory) override;
    P<IImageScan> tryCreateConverter(const P<IImageScan>& scan, const IPixelFormat& target) override;
    // CImageConversionError "No suitable converter could be created from '<source>' to '<target>'."
    P<IImageScan> createConverter(const P<IImageScan>& scan, const IPixelFormat& target) override;

private:
    P<CArray> factories;
};

}  // namespace zimra::gui
