// Helpers the format loaders share.
#include "zimra/gui/imaging/ImageLoaderSupport.h"

#include "zimra/CArray.h"
#include "zimra/Cast.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/IStreamManager.h"

namespace zimra::gui {

P<IConstEnum> makeExtensionList(std::initializer_list<const char*> extensions) {
    P<CArray> list = create<CArray>(10);
    for (const char* extension : extensions)
        list->add(P<IBase>(String(extension).getPointer()));
    return list->createConstEnum();
}

bool passesExtensionTest(const IURI* uri, IConstEnum& extensions) {
    if (!uri)
        return false;
    extensions.reset();
    while (extensions.hasMoreElements()) {
        PC<IBase> item = extensions.nextConst();
        const IString* text = cast<IString>(item.get());
        if (text && uri->isExtension(String(text)))
            return true;
    }
    return false;
}

P<IInStream> openForReading(const IURI& uri) {
    return get<IStreamManager>()->createInStream(uri, IStreamFactory::kShareRead);
}

bool optionFlag(const PFrail<IValueList>& options, const char* key) {
    return options && options->getBool(String(key), false);
}

P<IURI> uriOf(IInStream& stream) {
    return stream.getURI();
}

P<IImage> imageOrNotSupported(P<IImage> image, const IURI* uri) {
    if (!image) {
        if (uri)
            throw CFileFormatNotSupportedError(uri);
        throw CFileFormatNotSupportedError();
    }
    return image;
}

}  // namespace zimra::gui
