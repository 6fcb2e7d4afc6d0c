// An archive item taken from a local folder.
#include "backupsyncerlib/archive/CPosixFolderArchiveItem.h"

#include "backupsyncerlib/archive/CError.h"
#include "PosixItemStat.h"

#include <sys/stat.h>

namespace crvarc {

CPosixFolderArchiveItem::CPosixFolderArchiveItem(const std::string& folderPath, std::string_view archivePath)
    : folderPath_(folderPath) {
    if (folderPath_.size() > 1 && folderPath_.back() == '/')
        folderPath_.pop_back();
    kind_ = kItemFolder;
    path_ = archivePath;
    posixitem::StatResult info;
    if (!posixitem::statObject(folderPath_, info) || !S_ISDIR(info.attributes.mode))
        throw CError(errc::NoFileInformation, "CPosixFolderArchiveItem: Error accessing folder information.");
    size_ = 0;
    creationTime_ = info.creationTime;
    lastWriteTime_ = info.lastWriteTime;
    lastAccessTime_ = info.lastAccessTime;
    const auto data = encodePosixAttributes(info.attributes);
    properties_.add(kPosixPropertyKey, data.data(), data.size());
}

}  // namespace crvarc
