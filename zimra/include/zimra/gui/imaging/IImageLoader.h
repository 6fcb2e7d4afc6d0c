// The interface every image format reader implements to plug into the image manager.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/IInStream.h"
#include "zimra/IURI.h"
#include "zimra/IValueList.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui {

// Options are an optional value list; a loader reads the entries it knows and ignores the rest. The try forms
// answer null when the data is not of the loader's format; errors in data of its format (a damaged file) are
// raised. The others raise CFileFormatNotSupportedError naming the stream's URI or the URI instead of null.
class IImageLoader : public virtual IBase {
public:
    // May read from the stream before answering null; the image manager returns the stream to a marker.
    virtual P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) = 0;
    virtual P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) = 0;
    virtual P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) = 0;
    virtual P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) = 0;
    // Strings with their leading dot (".gif").
    virtual P<IConstEnum> getFileExtensions() = 0;
};

}  // namespace zimra::gui
