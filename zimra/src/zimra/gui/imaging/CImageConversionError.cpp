// The error of pixel data that cannot be converted.
#include "zimra/gui/imaging/CImageConversionError.h"

#include "zimra/Localize.h"

namespace zimra::gui {

namespace imageconversionerror {

String messageFor(const String& details) {
    if (details->isNull() || details->getLength() == 0)
        return localize(String("zimra.gui.CImageConversionError.Desc.NoDetails"),
                        String("Error converting image data."));
    return localize(String("zimra.gui.CImageConversionError.Desc"), String("Error converting image data (%DETAILS%)."))
        .replaceAll(String("%DETAILS%"), details);
}

}  // namespace imageconversionerror

CImageConversionError::CImageConversionError(const String& details)
    : CError(imageconversionerror::messageFor(details), String("")) {}

}  // namespace zimra::gui
