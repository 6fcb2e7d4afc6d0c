// An item information object that is also an item.
#include "backupsyncerlib/archive/CArchiveItemBase.h"

#include "backupsyncerlib/archive/CError.h"

namespace crvarc {

IStream* CArchiveItemBase::createStream() {
    throw CError(errc::NotSupported, "CArchiveItemBase: createStream not supported.");
}

}  // namespace crvarc
