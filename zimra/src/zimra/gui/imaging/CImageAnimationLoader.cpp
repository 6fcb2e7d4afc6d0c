// Image loaders as animation loaders.
#include "zimra/gui/imaging/CImageAnimationLoader.h"

#include "zimra/CArray.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CImageAnimation.h"

namespace zimra::gui {

namespace imageanimationloader {

P<IAnimation> wrap(const P<IImage>& image) {
    if (!image)
        return nullptr;
    return create<CImageAnimation>(image);
}

}  // namespace imageanimationloader

CImageAnimationLoader::CImageAnimationLoader(const P<IImageLoader>& imageLoader)
    : imageLoader(imageLoader), animationLoader(cast<IAnimationLoader>(imageLoader.get())) {}

P<IAnimation> CImageAnimationLoader::tryLoadAnimationFromStream(const P<IInStream>& stream,
                                                                const PFrail<IValueList>& options) {
    if (animationLoader)
        return animationLoader->tryLoadAnimationFromStream(stream, options);
    return imageanimationloader::wrap(imageLoader->tryLoadFromStream(stream, options));
}

P<IAnimation> CImageAnimationLoader::tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (animationLoader)
        return animationLoader->tryLoadAnimationFromURI(uri, options);
    return imageanimationloader::wrap(imageLoader->tryLoadFromURI(uri, options));
}

P<IAnimation> CImageAnimationLoader::loadAnimationFromStream(const P<IInStream>& stream,
                                                             const PFrail<IValueList>& options) {
    if (animationLoader)
        return animationLoader->loadAnimationFromStream(stream, options);
    return imageanimationloader::wrap(imageLoader->loadFromStream(stream, options));
}

P<IAnimation> CImageAnimationLoader::loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (animationLoader)
        return animationLoader->loadAnimationFromURI(uri, options);
    return imageanimationloader::wrap(imageLoader->loadFromURI(uri, options));
}

P<IConstEnum> CImageAnimationLoader::getAnimationFileExtensions() {
    P<CArray> all = create<CArray>(10);
    P<IConstEnum> lists[2] = {animationLoader ? animationLoader->getAnimationFileExtensions() : nullptr,
                              imageLoader ? imageLoader->getFileExtensions() : nullptr};
    for (const P<IConstEnum>& names : lists) {
        while (names && names->hasMoreElements())
            all->add(P<IBase>(const_cast<IBase*>(names->nextConst().get())));
    }
    return all->createConstEnum();
}

}  // namespace zimra::gui
