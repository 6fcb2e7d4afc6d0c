// The interface of image writers registered with the image manager.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IOutStream.h"
#include "zimra/IURI.h"
#include "zimra/IValueList.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

// The format is an optional object naming a wanted file format (null: the saver's default).
class IImageSaver : public virtual IBase {
public:
    virtual bool canSave(const IBase* format, const PFrail<IValueList>& options) = 0;
    // False, without writing, when the saver does not handle the request.
    virtual bool trySaveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                                 const PFrail<IValueList>& options) = 0;
    virtual bool trySaveToURI(IImage& image, const IURI& uri, const IBase* format,
                              const PFrail<IValueList>& options) = 0;
    // CFileFormatNotSupportedError instead of false.
    virtual void saveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                              const PFrail<IValueList>& options) = 0;
    virtual void saveToURI(IImage& image, const IURI& uri, const IBase* format,
                           const PFrail<IValueList>& options) = 0;
};

}  // namespace zimra::gui
