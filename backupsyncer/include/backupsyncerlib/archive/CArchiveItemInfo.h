// The library's item information: an owned copy of what an item tells about itself.
#pragma once

#include "backupsyncerlib/archive/IArchiveItemInfo.h"

#include <string>

namespace crvarc {

class CArchiveItemInfo : public virtual IArchiveItemInfo {
public:
    CArchiveItemInfo() = default;
    explicit CArchiveItemInfo(const IArchiveItemInfo& info) { assign(info); }
    CArchiveItemInfo(const CArchiveItemInfo& other) : IArchiveItemInfo() { assign(other); }
    CArchiveItemInfo& operator=(const CArchiveItemInfo& other) {
        assign(other);
        return *this;
    }

    void assign(const IArchiveItemInfo& info);
    void clear();

    std::uint32_t getKind() const override { return kind_; }
    const char* getPath() const override { return path_.c_str(); }
    std::uint64_t getSize() const override { return size_; }
    std::uint64_t getCreationTime() const override { return creationTime_; }
    std::uint64_t getLastWriteTime() const override { return lastWriteTime_; }
    std::uint64_t getLastAccessTime() const override { return lastAccessTime_; }
    const CPropertyList& getProperties() const override { return properties_; }

    const std::string& path() const { return path_; }
    CPropertyList& properties() { return properties_; }

protected:
    std::uint32_t kind_ = kNoItem;
    std::string path_;
    std::uint64_t size_ = 0;
    std::uint64_t creationTime_ = 0;
    std::uint64_t lastWriteTime_ = 0;
    std::uint64_t lastAccessTime_ = 0;
    CPropertyList properties_;
};

}  // namespace crvarc
