// The media framework's folders: two addressed by kind, an indexed pair and two single ones, each optional.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace quzo2::common {

class IBaseDirectories : public virtual zimra::IBase {
public:
    // Null when the folder is not set.
    virtual zimra::P<zimra::IURI> getMainFolder() = 0;
    virtual void setMainFolder(const zimra::P<zimra::IURI>& folder) = 0;
    virtual zimra::P<zimra::IURI> getFolderOfKind(int32_t kind) = 0;
    virtual void setFolderOfKind(int32_t kind, const zimra::P<zimra::IURI>& folder) = 0;
    virtual zimra::P<zimra::IURI> getIndexedFolder(int32_t index) = 0;
    virtual void setIndexedFolder(int32_t index, const zimra::P<zimra::IURI>& folder) = 0;
    virtual zimra::P<zimra::IURI> getTemporaryFolder() = 0;
    virtual void setTemporaryFolder(const zimra::P<zimra::IURI>& folder) = 0;
};

}  // namespace quzo2::common
