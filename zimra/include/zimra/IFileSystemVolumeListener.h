// The listener of volumes arriving at and leaving a file system.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IURI.h"

namespace zimra {

class IFileSystem;

class IFileSystemVolumeListener : public virtual IBase {
public:
    // The volume's root folder arrived at, or left, the notifying file system.
    virtual void onVolumeAdded(IFileSystem& fileSystem, const IURI& volumeURI) = 0;
    virtual void onVolumeRemoved(IFileSystem& fileSystem, const IURI& volumeURI) = 0;
};

}  // namespace zimra
