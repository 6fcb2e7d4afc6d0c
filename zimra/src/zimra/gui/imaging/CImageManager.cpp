// The global image manager: loader choice by extension and by trial, and the savers.
#include "zimra/gui/imaging/CImageManager.h"

#include "zimra/CError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CResetableInStreamEmulator.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IResetableInStream.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CBitmapImageSaver.h"

namespace zimra {
template <>
P<gui::IImageManager>& createSingleton<gui::IImageManager>(P<gui::IImageManager>& out) {
    P<gui::CImageManager> manager = create<gui::CImageManager>();
    manager->addSaver(create<gui::CBitmapImageSaver>());
    out = manager;
    return out;
}
}  // namespace zimra

namespace zimra::gui {

namespace imagemanager {

std::string lowerKey(const String& extension) {
    const String lower = toUTF8Encoded(String(extension->toLower()));
    return std::string(reinterpret_cast<const char*>(lower->getData()), static_cast<size_t>(lower->getByteLength()));
}

}  // namespace imagemanager

CImageManager::CImageManager() : loaders(create<CArray>(10)), savers(create<CArray>(10)) {}

void CImageManager::addLoader(const P<IImageLoader>& loader) {
    if (!loader)
        return;
    loaders->add(loader);
    P<IConstEnum> names = loader->getFileExtensions();
    while (names && names->hasMoreElements()) {
        PC<IBase> item = names->nextConst();
        if (const IString* text = cast<IString>(item.get()))
            extensions[imagemanager::lowerKey(String(text))] = loader.get();
    }
}

void CImageManager::removeLoader(const IImageLoader* loader) {
    loaders->remove(loader);
    extensions.clear();
}

void CImageManager::addSaver(const P<IImageSaver>& saver) {
    if (saver)
        savers->add(saver);
}

void CImageManager::removeSaver(const IImageSaver* saver) {
    savers->remove(saver);
}

IImageLoader* CImageManager::loaderForExtension(const IURI* uri) const {
    if (!uri || !uri->hasExtension())
        return nullptr;
    const auto found = extensions.find(imagemanager::lowerKey(uri->getExtension()));
    return found == extensions.end() ? nullptr : found->second;
}

P<IImage> CImageManager::tryLoadFromStream(const P<IInStream>& original, const PFrail<IValueList>& options) {
    const int32_t count = loaders->getCount();
    if (count == 0 || !original)
        return nullptr;
    P<IInStream> stream = original;
    P<IResetableInStream> resetable(cast<IResetableInStream>(stream.get()));
    if (!resetable && count > 1) {
        resetable = create<CResetableInStreamEmulator>(stream);
        stream = resetable;
    }
    P<IURI> uri = stream->getURI();
    IImageLoader* first = loaderForExtension(uri.get());
    // Every trial starts from the same position, the extension's trial included, so that a file whose name
    // does not match its content still reaches the right loader.
    P<IStreamMarker> marker;
    // Each loader gets one trial, the extension's loader first.
    if (resetable && count > 1)
        marker = resetable->createMarker();
    bool tried = false;
    const auto attempt = [&](IImageLoader* loader) -> P<IImage> {
        if (tried && marker)
            resetable->reset(marker);
        tried = true;
        return loader->tryLoadFromStream(stream, options);
    };
    if (first) {
        P<IImageLoader> keep(first);
        if (P<IImage> image = attempt(first))
            return image;
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        P<IImageLoader> loader(cast<IImageLoader>(loaders->get(i)));
        // The extension's loader already failed on these very bytes.
        if (!loader || loader.get() == first)
            continue;
        if (P<IImage> image = attempt(loader.get()))
            return image;
    }
    return nullptr;
}

P<IImage> CImageManager::tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (IImageLoader* first = loaderForExtension(&uri)) {
        P<IImageLoader> keep(first);
        if (P<IImage> image = first->tryLoadFromURI(uri, options))
            return image;
    }
    for (int32_t i = 0; i < loaders->getCount(); ++i) {
        P<IImageLoader> loader(cast<IImageLoader>(loaders->get(i)));
        if (!loader)
            continue;
        if (P<IImage> image = loader->tryLoadFromURI(uri, options))
            return image;
    }
    throw CError(String("could not find a valid image loader for uri: ") + uri.toString(), String(""));
}

P<IImage> CImageManager::loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    if (P<IImage> image = tryLoadFromStream(stream, options))
        return image;
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    if (uri)
        throw CFileFormatNotSupportedError(uri.get());
    throw CFileFormatNotSupportedError();
}

P<IImage> CImageManager::loadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (P<IImage> image = tryLoadFromURI(uri, options))
        return image;
    throw CFileFormatNotSupportedError(&uri);
}

P<IConstEnum> CImageManager::getFileExtensions() {
    P<CArray> all = create<CArray>(10);
    for (int32_t i = 0; i < loaders->getCount(); ++i) {
        P<IImageLoader> loader(cast<IImageLoader>(loaders->get(i)));
        P<IConstEnum> names = loader ? loader->getFileExtensions() : nullptr;
        while (names && names->hasMoreElements())
            all->add(P<IBase>(const_cast<IBase*>(names->nextConst().get())));
    }
    return all->createConstEnum();
}

bool CImageManager::canSave(const IBase* format, const PFrail<IValueList>& options) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i) {
        P<IImageSaver> saver(cast<IImageSaver>(savers->get(i)));
        if (saver && saver->canSave(format, options))
            return true;
    }
    return false;
}

bool CImageManager::trySaveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                                    const PFrail<IValueList>& options) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i) {
        P<IImageSaver> saver(cast<IImageSaver>(savers->get(i)));
        if (saver && saver->canSave(format, options) && saver->trySaveToStream(image, stream, format, options))
            return true;
    }
    return false;
}

bool CImageManager::trySaveToURI(IImage& image, const IURI& uri, const IBase* format,
                                 const PFrail<IValueList>& options) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i) {
        P<IImageSaver> saver(cast<IImageSaver>(savers->get(i)));
        if (saver && saver->canSave(format, options) && saver->trySaveToURI(image, uri, format, options))
            return true;
    }
    return false;
}

void CImageManager::saveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                                 const PFrail<IValueList>& options) {
    if (trySaveToStream(image, stream, format, options))
        return;
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    if (uri)
        throw CFileFormatNotSupportedError(uri.get());
    throw CFileFormatNotSupportedError();
}

void CImageManager::saveToURI(IImage& image, const IURI& uri, const IBase* format,
                              const PFrail<IValueList>& options) {
    if (!trySaveToURI(image, uri, format, options))
        throw CFileFormatNotSupportedError(&uri);
}

}  // namespace zimra::gui
