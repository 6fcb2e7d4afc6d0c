// The framework's own GIF decoder: the first image of a GIF file as a 32-bit RGBA image.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageLoader.h"

namespace zimra::gui::format::gif {

// Decodes one still image (animation frames are played elsewhere): bytes R, G, B, A, each pixel its palette
// colour with alpha 255, or all zero where the transparent index is. A stream with a URI is decoded only when
// the URI ends in ".gif"; one without a URI when its first bytes are "GIF". Damaged files raise
// CFileCorruptedError (or CEndOfStreamError when the data ends early), also for sizes beyond ImageLimits.h.
//
// Option "zimra.gui.CGIFImageLoader.ignoreExtension" (bool): the URI operations open URIs of any extension.
class CGIFImageLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // ".gif"
    P<IConstEnum> getFileExtensions() override;
};

}  // namespace zimra::gui::format::gif
