// The SVG image loader: documents rasterised by the nanosvg inside wxWidgets' core library.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageLoader.h"

namespace zimra::gui::format::svg {

// The image has bytes R, G, B, A. Options "width" and "height" (integers) give the box the document is fitted
// into, keeping its proportions; each defaults to the document's own size, taken from the root element's width
// and height (any CSS unit, at 96 DPI) or else its viewBox. A stream with a URI is read only when the URI ends
// in ".svg"; one without a URI only when it holds an <svg element. A document that cannot be parsed or has no
// size raises CError "could not parse svg image"; a size beyond ImageLimits.h raises CFileCorruptedError.
//
// Rasterising needs no display and no application object; calls are serialised, as the toolkit's bitmaps are
// not meant for several threads at once.
class CSvgLoader : public CObject, public virtual IImageLoader {
public:
    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // ".svg"
    P<IConstEnum> getFileExtensions() override;
};

}  // namespace zimra::gui::format::svg
