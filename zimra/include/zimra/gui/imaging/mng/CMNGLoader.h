// The loader of PNG and JNG images and of MNG, PNG and JNG animations, through libmng.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IAnimationLoader.h"
#include "zimra/gui/imaging/IImageLoader.h"

namespace zimra::gui::format::mng {

// Streams are recognised by their content. As an image loader it answers the first frame (bytes R, G, B, A) for
// URIs ending in ".png" or ".jng" (loadFromURI opens any URI); as an animation loader it takes any URI.
class CMNGLoader : public CObject, public virtual IImageLoader, public virtual IAnimationLoader {
public:
    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // ".png", ".jng"
    P<IConstEnum> getFileExtensions() override;

    P<IAnimation> tryLoadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // ".mng", ".png", ".jng"
    P<IConstEnum> getAnimationFileExtensions() override;
};

}  // namespace zimra::gui::format::mng
