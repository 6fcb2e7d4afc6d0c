// The JPEG image loader over libjpeg.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageLoader.h"

namespace zimra::gui::format::jpg {

// Produces 24-bit images (bytes R, G, B; greyscale files expanded to three channels) and, for CMYK files,
// 32-bit R, G, B, X images. A seekable stream that does not start with FF D8 is someone else's (null); data that
// ends early decodes as far as it goes. Damaged data raises CFileCorruptedError naming libjpeg's complaint in
// the description; sizes beyond ImageLimits.h raise it before anything is allocated.
class CJPGLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // ".jpg", ".jpeg"
    P<IConstEnum> getFileExtensions() override;
};

}  // namespace zimra::gui::format::jpg
