// An archive item taken from a local file or symbolic link, with its POSIX attributes.
#pragma once

#include "backupsyncerlib/archive/CArchiveItemBase.h"

#include <string>

namespace crvarc {

class CPosixFileArchiveItem : public CArchiveItemBase {
public:
    // A symbolic link is stored as a file item without data; its target is in the attributes.
    CPosixFileArchiveItem(const std::string& filePath, std::string_view archivePath);

    IStream* createStream() override;
    const std::string& getFilePath() const { return filePath_; }
    bool isLink() const { return isLink_; }

private:
    std::string filePath_;
    bool isLink_ = false;
};

}  // namespace crvarc
