// The global animation manager.
#pragma once

#include <map>
#include <string>

#include "zimra/CArray.h"
#include "zimra/CObject.h"
#include "zimra/gui/imaging/IAnimationManager.h"

namespace zimra::gui {

// Streams: every loader from the newest to the oldest (a stream that cannot return to a marker is wrapped in a
// CResetableInStreamEmulator when there is more than one). URIs: only the loader registered for the URI's
// extension is asked; null when there is none. Registration happens at start-up; nothing is locked.
class CAnimationManager : public CObject, public virtual IAnimationManager {
public:
    CAnimationManager();

    void addLoader(const P<IAnimationLoader>& loader) override;
    // Also forgets every extension: loading by URI gives null until loaders are added again.
    void removeLoader(const IAnimationLoader* loader) override;

    P<IAnimation> tryLoadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> tryLoadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) override;
    P<IAnimation> loadAnimationFromURI(const IURI& uri, const PFrail<IValueList>& options) override;
    P<IConstEnum> getAnimationFileExtensions() override;

private:
    P<CArray> loaders;
    std::map<std::string, IAnimationLoader*> extensions;  // lower-cased UTF-8; the array keeps the loaders
};

}  // namespace zimra::gui
