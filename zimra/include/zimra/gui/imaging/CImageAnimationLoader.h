// The bridge that makes an image loader an animation loader.
#pragma once

#include "zimra/CObject.h"
#include "zimra/gui/imaging/IAnimationLoader.h"
#include "zimra/gui/imaging/IImageLoader.h"

namespace zimra::gui {

// When the wrapped loader is an animation loader too, every call goes to its animation operations; otherwise
// each loaded image becomes a CImageAnimation.
class CImageAnimationLoader : public CObject, public virtual IAnimationLoader {
public:
    explicit CImageAnimationLoader(const P<IImageLoader>& imageLoader);

    P<IAnimation> tryLoadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // The animation loader's extensions followed by the image loader's.
    P<IConstEnum> getAnimationFileExtensions() override;

private:
    P<IImageLoader> imageLoader;
    P<IAnimationLoader> animationLoader;
};

}  // namespace zimra::gui
