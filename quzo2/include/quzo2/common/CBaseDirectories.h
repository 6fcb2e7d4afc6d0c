// The media framework's folders as plain values, all unset at first.
#pragma once

#include <cstdint>
#include <map>

#include "quzo2/common/IBaseDirectories.h"
#include "zimra/CObject.h"

namespace quzo2::common {

class CBaseDirectories : public zimra::CObject, public virtual IBaseDirectories {
public:
    CBaseDirectories();
    ~CBaseDirectories() override;

    zimra::P<zimra::IURI> getMainFolder() override;
    void setMainFolder(const zimra::P<zimra::IURI>& folder) override;
    zimra::P<zimra::IURI> getFolderOfKind(int32_t kind) override;
    void setFolderOfKind(int32_t kind, const zimra::P<zimra::IURI>& folder) override;
    zimra::P<zimra::IURI> getIndexedFolder(int32_t index) override;
    void setIndexedFolder(int32_t index, const zimra::P<zimra::IURI>& folder) override;
    zimra::P<zimra::IURI> getTemporaryFolder() override;
    void setTemporaryFolder(const zimra::P<zimra::IURI>& folder) override;

private:
    zimra::P<zimra::IURI> mainFolder;
    zimra::P<zimra::IURI> temporaryFolder;
    std::map<int32_t, zimra::P<zimra::IURI>> byKind;
    std::map<int32_t, zimra::P<zimra::IURI>> byIndex;
};

}  // namespace quzo2::common
