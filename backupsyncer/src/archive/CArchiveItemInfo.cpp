// The library's item information.
#include "backupsyncerlib/archive/CArchiveItemInfo.h"

namespace crvarc {

void CArchiveItemInfo::assign(const IArchiveItemInfo& info) {
    if (&info == this)
        return;
    kind_ = info.getKind();
    path_ = info.getPath();
    size_ = info.getSize();
    creationTime_ = info.getCreationTime();
    lastWriteTime_ = info.getLastWriteTime();
    lastAccessTime_ = info.getLastAccessTime();
    properties_.assign(info.getProperties());
}

void CArchiveItemInfo::clear() {
    kind_ = kNoItem;
    path_.clear();
    size_ = 0;
    creationTime_ = lastWriteTime_ = lastAccessTime_ = 0;
    properties_.clear();
}

}  // namespace crvarc
