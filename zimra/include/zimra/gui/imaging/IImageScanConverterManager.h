// The process-wide registry of scan-converter factories, itself a factory that asks them in turn.
#pragma once

#include "zimra/SingletonCreator.h"
#include "zimra/gui/imaging/IImageScanConverterFactory.h"

namespace zimra::gui {

class IImageScanConverterManager : public virtual IImageScanConverterFactory {
public:
    virtual void addFactory(const P<IImageScanConverterFactory>& factory) = 0;
    virtual void removeFactory(const IImageScanConverterFactory* factory) = 0;
};

}  // namespace zimra::gui

namespace zimra {
// get<gui::IImageScanConverterManager>(): a CImageScanConverterManager with the RGBA factory registered.
template <>
P<gui::IImageScanConverterManager>& createSingleton<gui::IImageScanConverterManager>(
    P<gui::IImageScanConverterManager>& out);
}  // namespace zimra
