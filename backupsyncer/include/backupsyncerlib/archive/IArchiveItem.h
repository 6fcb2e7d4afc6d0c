// An archive item whose data can be read.
#pragma once

#include "backupsyncerlib/archive/IArchiveItemInfo.h"
#include "backupsyncerlib/archive/IStream.h"

namespace crvarc {

class IArchiveItem : public virtual IArchiveItemInfo {
public:
    // A new stream over the item's data; the caller releases it.
    virtual IStream* createStream() = 0;
};

}  // namespace crvarc
