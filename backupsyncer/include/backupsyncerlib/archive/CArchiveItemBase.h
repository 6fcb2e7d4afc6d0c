// An item information object that is also an item; applications derive their items from it.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemInfo.h"
#include "backupsyncerlib/archive/IArchiveItem.h"

#include <string_view>

namespace crvarc {

class CArchiveItemBase : public CArchiveItemInfo, public virtual IArchiveItem {
public:
    CArchiveItemBase() = default;
    explicit CArchiveItemBase(const IArchiveItemInfo& info) : CArchiveItemInfo(info) {}

    IStream* createStream() override;

    void setKind(std::uint32_t kind) { kind_ = kind; }
    void setPath(std::string_view path) { path_ = path; }
    void setSize(std::uint64_t size) { size_ = size; }
    void setCreationTime(std::uint64_t time) { creationTime_ = time; }
    void setLastWriteTime(std::uint64_t time) { lastWriteTime_ = time; }
    void setLastAccessTime(std::uint64_t time) { lastAccessTime_ = time; }
};

}  // namespace crvarc
