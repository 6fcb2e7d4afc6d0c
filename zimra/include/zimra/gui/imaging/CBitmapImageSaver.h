// The saver of uncompressed 32-bit BMP files (bytes B, G, R, A), the one saver the framework registers itself.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageSaver.h"

namespace zimra::gui {

// Writes the 54-byte header and the rows bottom-up, as a BMP with a positive height is read. The conversion to
// the 32-bit format is set up before anything is written, so a failed conversion leaves the stream untouched.
class CBitmapImageSaver : public CObject, public virtual IImageSaver {
public:
    // True exactly for the null format.
    bool canSave(const IBase* format, const PFrail<IValueList>& options) override;
    bool trySaveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                         const PFrail<IValueList>& options) override;
    bool trySaveToURI(IImage& image, const IURI& uri, const IBase* format,
                      const PFrail<IValueList>& options) override;
    void saveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                      const PFrail<IValueList>& options) override;
    void saveToURI(IImage& image, const IURI& uri, const IBase* format,
                   const PFrail<IValueList>& options) override;
};

}  // namespace zimra::gui
