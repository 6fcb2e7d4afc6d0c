// An archive item taken from a local folder, with its POSIX attributes.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemBase.h"

#include <string>

namespace crvarc {

class CPosixFolderArchiveItem : public CArchiveItemBase {
public:
    CPosixFolderArchiveItem(const std::string& folderPath, std::string_view archivePath);

    const std::string& getFolderPath() const { return folderPath_; }

private:
    std::string folderPath_;
};

}  // namespace crvarc
