// The global animation manager.
#include "zimra/gui/imaging/CAnimationManager.h"

#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CResetableInStreamEmulator.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IResetableInStream.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CImageAnimationLoader.h"
#include "zimra/gui/imaging/IImageManager.h"

namespace zimra {
template <>
P<gui::IAnimationManager>& createSingleton<gui::IAnimationManager>(P<gui::IAnimationManager>& out) {
    P<gui::CAnimationManager> manager = create<gui::CAnimationManager>();
    P<gui::IImageLoader> images = get<gui::IImageManager>();
    manager->addLoader(create<gui::CImageAnimationLoader>(images));
    out = manager;
    return out;
}
}  // namespace zimra

namespace zimra::gui {

namespace animationmanager {

std::string lowerKey(const String& extension) {
    const String lower = toUTF8Encoded(String(extension->toLower()));
    return std::string(reinterpret_cast<const char*>(lower->getData()), static_cast<size_t>(lower->getByteLength()));
}

}  // namespace animationmanager

CAnimationManager::CAnimationManager() : loaders(create<CArray>(10)) {}

void CAnimationManager::addLoader(const P<IAnimationLoader>& loader) {
    if (!loader)
        return;
    loaders->add(loader);
    P<IConstEnum> names = loader->getAnimationFileExtensions();
    while (names && names->hasMoreElements()) {
        PC<IBase> item = names->nextConst();
        if (const IString* text = cast<IString>(item.get()))
            extensions[animationmanager::lowerKey(String(text))] = loader.get();
    }
}

void CAnimationManager::removeLoader(const IAnimationLoader* loader) {
    loaders->remove(loader);
    extensions.clear();
}

P<IAnimation> CAnimationManager::tryLoadAnimationFromStream(const P<IInStream>& original,
                                                            const PFrail<IValueList>& options) {
    const int32_t count = loaders->getCount();
    if (count == 0 || !original)
        return nullptr;
    P<IInStream> stream = original;
    P<IResetableInStream> resetable(cast<IResetableInStream>(stream.get()));
    if (!resetable && count > 1) {
        resetable = create<CResetableInStreamEmulator>(stream);
        stream = resetable;
    }
    P<IStreamMarker> marker;
    if (resetable && count > 1)
        marker = resetable->createMarker();
    for (int32_t i = count - 1; i >= 0; --i) {
        P<IAnimationLoader> loader(cast<IAnimationLoader>(loaders->get(i)));
        if (!loader)
            continue;
        if (i != count - 1 && marker)
            resetable->reset(marker);
        if (P<IAnimation> animation = loader->tryLoadAnimationFromStream(stream, options))
            return animation;
    }
    return nullptr;
}

P<IAnimation> CAnimationManager::tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!uri.hasExtension())
        return nullptr;
    const auto found = extensions.find(animationmanager::lowerKey(uri.getExtension()));
    if (found == extensions.end())
        return nullptr;
    P<IAnimationLoader> loader(found->second);
    return loader->tryLoadAnimationFromURI(uri, options);
}

P<IAnimation> CAnimationManager::loadAnimationFromStream(const P<IInStream>& stream,
                                                         const PFrail<IValueList>& options) {
    if (P<IAnimation> animation = tryLoadAnimationFromStream(stream, options))
        return animation;
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    if (uri)
        throw CFileFormatNotSupportedError(uri.get());
    throw CFileFormatNotSupportedError();
}

P<IAnimation> CAnimationManager::loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (P<IAnimation> animation = tryLoadAnimationFromURI(uri, options))
        return animation;
    throw CFileFormatNotSupportedError(&uri);
}

P<IConstEnum> CAnimationManager::getAnimationFileExtensions() {
    P<CArray> all = create<CArray>(10);
    for (int32_t i = 0; i < loaders->getCount(); ++i) {
        P<IAnimationLoader> loader(cast<IAnimationLoader>(loaders->get(i)));
        P<IConstEnum> names = loader ? loader->getAnimationFileExtensions() : nullptr;
        while (names && names->hasMoreElements())
            all->add(P<IBase>(const_cast<IBase*>(names->nextConst().get())));
    }
    return all->createConstEnum();
}

}  // namespace zimra::gui
