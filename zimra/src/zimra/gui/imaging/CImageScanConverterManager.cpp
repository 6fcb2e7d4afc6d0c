// The global registry of scan-converter factories.
#include "zimra/gui/imaging/CImageScanConverterManager.h"

#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CRGBAImageScanConverterFactory.h"

namespace zimra {
template <>
P<gui::IImageScanConverterManager>& createSingleton<gui::IImageScanConverterManager>(
    P<gui::IImageScanConverterManager>& out) {
    out = create<gui::CImageScanConverterManager>();
    return out;
}
}  // namespace zimra

namespace zimra::gui {

CImageScanConverterManager::CImageScanConverterManager() : factories(create<CArray>(10)) {
    addFactory(create<CRGBAImageScanConverterFactory>());
}

void CImageScanConverterManager::addFactory(const P<IImageScanConverterFactory>& factory) {
    factories->add(factory);
}

void CImageScanConverterManager::removeFactory(const IImageScanConverterFactory* factory) {
    factories->remove(factory);
}

P<IImageScan> CImageScanConverterManager::tryCreateConverter(const P<IImageScan>& scan,
                                                             const IPixelFormat& target) {
    for (int32_t i = factories->getCount() - 1; i >= 0; --i) {
        auto* factory = cast<IImageScanConverterFactory>(factories->get(i));
        if (!factory)
            continue;
        if (P<IImageScan> converter = factory->tryCreateConverter(scan, target))
            return converter;
    }
    return nullptr;
}

P<IImageScan> CImageScanConverterManager::createConverter(const P<IImageScan>& scan, const IPixelFormat& target) {
    P<IImageScan> converter = tryCreateConverter(scan, target);
    if (!converter) {
        P<IPixelFormat> sourceFormat = scan->getPixelFormat();
        throw CImageConversionError(String("No suitable converter could be created from '") +
                                    (sourceFormat ? sourceFormat->toString() : String("null")) +
                                    String("' to '") + target.toString() + String("'."));
    }
    return converter;
}

}  // namespace zimra::gui
