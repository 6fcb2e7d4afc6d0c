// The interface of animation readers: the image loader's operations, yielding animations.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IConstEnum.h"
#include "zimra/IInStream.h"
#include "zimra/IURI.h"
#include "zimra/IValueList.h"
#include "zimra/P.h"
#include "zimra/PFrail.h"
#include "zimra/gui/imaging/IAnimation.h"

namespace zimra::gui {

// The same null-or-raise contract as IImageLoader.
class IAnimationLoader : public virtual IBase {
public:
    virtual P<IAnimation> tryLoadAnimationFromStream(const P<IInStream>& stream,
                                                     const PFrail<IValueList>& options) = 0;
    virtual P<IAnimation> tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) = 0;
    virtual P<IAnimation> loadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) = 0;
    virtual P<IAnimation> loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) = 0;
    virtual P<IConstEnum> getAnimationFileExtensions() = 0;
};

}  // namespace zimra::gui
