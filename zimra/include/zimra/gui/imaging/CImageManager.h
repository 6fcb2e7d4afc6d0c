// The global image manager: loaders chosen by file extension, else tried in turn, and savers asked in turn.
#pragma once

#include <map>
#include <string>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/gui/imaging/IImageManager.h"

namespace zimra::gui {

// Loaders and savers are registered at start-up, before loading begins; loading may then run on several
// threads. The lists are not locked.
//
// From a stream: a stream that cannot return to a marker is wrapped in a CResetableInStreamEmulator when more
// than one loader is registered. The loader registered for the URI's extension is tried first, then every other
// loader from the newest to the oldest; the stream is returned to a marker before each further trial.
// From a URI: the extension's loader first, then every loader from the oldest; when none loads it, CError
// "could not find a valid image loader for uri: <uri>".
class CImageManager : public CObject, public virtual IImageManager {
public:
    CImageManager();

    void addLoader(const P<IImageLoader>& loader) override;
    // Also forgets every extension, so later loads by extension try all loaders.
    void removeLoader(const IImageLoader* loader) override;
    void addSaver(const P<IImageSaver>& saver) override;
    void removeSaver(const IImageSaver* saver) override;

    P<IImage> tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IImage> loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IImage> loadFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    // Every loader's extensions in registration order, duplicates kept.
    P<IConstEnum> getFileExtensions() override;

    bool canSave(const IBase* format, const PFrail<IValueList>& options) override;
    bool trySaveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                         const PFrail<IValueList>& options) override;
    bool trySaveToURI(IImage& image, const IURI& uri, const IBase* format,
                      const PFrail<IValueList>& options) override;
    void saveToStream(IImage& image, const P<IOutStream>& stream, const IBase* format,
                      const PFrail<IValueList>& options) override;
    void saveToURI(IImage& image, const IURI& uri, const IBase* format,
                   const PFrail<IValueList>& options) override;

private:
    IImageLoader* loaderForExtension(const IURI* uri) const;

    P<CArray> loaders;
    P<CArray> savers;
    std::map<std::string, IImageLoader*> extensions;  // lower-cased UTF-8; the loaders array keeps them alive
};

}  // namespace zimra::gui
