// The converter factory for pairs of RGBA pixel formats.
#include "zimra/gui/imaging/CRGBAImageScanConverterFactory.h"

#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CRGBAImageScanConverter.h"

namespace zimra::gui {

P<IImageScan> CRGBAImageScanConverterFactory::tryCreateConverter(const P<IImageScan>& scan,
                                                                 const IPixelFormat& target) {
    const IRGBAPixelFormat* targetFormat = cast<IRGBAPixelFormat>(&target);
    P<IPixelFormat> sourceFormat = scan->getPixelFormat();
    if (!targetFormat || !cast<IRGBAPixelFormat>(sourceFormat.get()))
        return nullptr;
    return create<CRGBAImageScanConverter>(scan, *targetFormat);
}

P<IImageScan> CRGBAImageScanConverterFactory::createConverter(const P<IImageScan>& scan,
                                                              const IPixelFormat& target) {
    P<IImageScan> converter = tryCreateConverter(scan, target);
    if (!converter) {
        P<IPixelFormat> sourceFormat = scan->getPixelFormat();
        throw CImageConversionError(String("Cannot convert from '") +
                                    (sourceFormat ? sourceFormat->toString() : String("null")) +
                                    String("' to '") + target.toString() + String("'."));
    }
    return converter;
}

}  // namespace zimra::gui
