// PNG, JNG and MNG files as images and animations.
#include "zimra/gui/imaging/mng/CMNGLoader.h"

#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"
#include "zimra/gui/imaging/mng/CMNGAnimation.h"

namespace zimra::gui::format::mng {

namespace mngloader {

P<CMNGAnimation> read(const P<IInStream>& stream) {
    auto animation = create<CMNGAnimation>();
    if (!animation->load(stream))
        return nullptr;
    return animation;
}

[[noreturn]] void notSupported(const IURI* uri) {
    if (uri)
        throw CFileFormatNotSupportedError(uri);
    throw CFileFormatNotSupportedError();
}

}  // namespace mngloader

P<IImage> CMNGLoader::tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) {
    P<CMNGAnimation> animation = mngloader::read(stream);
    if (!animation)
        return nullptr;
    auto state = create<CMNGAnimationState>(animation);
    return state->getContext()->takeCanvas();
}

P<IImage> CMNGLoader::tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()))
        return nullptr;
    return tryLoadFromStream(openForReading(uri), options);
}

P<IImage> CMNGLoader::loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    return imageOrNotSupported(tryLoadFromStream(stream, options), uri.get());
}

P<IImage> CMNGLoader::loadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    return loadFromStream(openForReading(uri), options);
}

P<IConstEnum> CMNGLoader::getFileExtensions() {
    return makeExtensionList({".png", ".jng"});
}

P<IAnimation> CMNGLoader::tryLoadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) {
    return mngloader::read(stream);
}

P<IAnimation> CMNGLoader::tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    return tryLoadAnimationFromStream(openForReading(uri), options);
}

P<IAnimation> CMNGLoader::loadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    if (P<IAnimation> animation = tryLoadAnimationFromStream(stream, options))
        return animation;
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    mngloader::notSupported(uri.get());
}

P<IAnimation> CMNGLoader::loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    return loadAnimationFromStream(openForReading(uri), options);
}

P<IConstEnum> CMNGLoader::getAnimationFileExtensions() {
    return makeExtensionList({".mng", ".png", ".jng"});
}

}  // namespace zimra::gui::format::mng
