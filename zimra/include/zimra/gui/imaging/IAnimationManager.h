// The global registry of animation loaders, itself an animation loader.
#pragma once

#include "zimra/SingletonCreator.h"
#include "zimra/gui/imaging/IAnimationLoader.h"

namespace zimra::gui {

class IAnimationManager : public virtual IAnimationLoader {
public:
    virtual void addLoader(const P<IAnimationLoader>& loader) = 0;
    virtual void removeLoader(const IAnimationLoader* loader) = 0;
};

}  // namespace zimra::gui

namespace zimra {
// get<gui::IAnimationManager>(): a CAnimationManager holding a CImageAnimationLoader over the global image
// manager, so every image format known then is an animation format too.
template <>
P<gui::IAnimationManager>& createSingleton<gui::IAnimationManager>(P<gui::IAnimationManager>& out);
}  // namespace zimra
