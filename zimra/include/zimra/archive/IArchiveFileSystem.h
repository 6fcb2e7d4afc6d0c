// A loaded archive browsed as a read-only file system.
#pragma once

#include "zimra/IFileSystem.h"
#include "zimra/String.h"

namespace zimra::archive {

class IArchiveFileSystem : public virtual IFileSystem {
public:
    virtual String getMimeType() = 0;
};

}  // namespace zimra::archive
