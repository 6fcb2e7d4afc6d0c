// The one place through which files and streams become images and images become files.
#pragma once

#include "zimra/SingletonCreator.h"
#include "zimra/gui/imaging/IImageLoader.h"
#include "zimra/gui/imaging/IImageSaver.h"

namespace zimra::gui {

class IImageManager : public virtual IImageLoader, public virtual IImageSaver {
public:
    virtual void addLoader(const P<IImageLoader>& loader) = 0;
    virtual void removeLoader(const IImageLoader* loader) = 0;
    virtual void addSaver(const P<IImageSaver>& saver) = 0;
    virtual void removeSaver(const IImageSaver* saver) = 0;
};

}  // namespace zimra::gui

namespace zimra {
// get<gui::IImageManager>(): a CImageManager with the BMP saver registered.
template <>
P<gui::IImageManager>& createSingleton<gui::IImageManager>(P<gui::IImageManager>& out);
}  // namespace zimra
