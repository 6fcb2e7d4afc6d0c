// The media framework's folders.
#include "quzo2/common/CBaseDirectories.h"

namespace quzo2::common {

namespace {

zimra::P<zimra::IURI> baseDirectoriesFolderAt(const std::map<int32_t, zimra::P<zimra::IURI>>& folders,
                                              int32_t key) {
    const auto found = folders.find(key);
    return found == folders.end() ? nullptr : found->second;
}

void baseDirectoriesSetFolderAt(std::map<int32_t, zimra::P<zimra::IURI>>& folders, int32_t key,
                                const zimra::P<zimra::IURI>& folder) {
    if (folder)
        folders[key] = folder;
    else
        folders.erase(key);
}

}  // namespace

CBaseDirectories::CBaseDirectories() = default;

CBaseDirectories::~CBaseDirectories() = default;

zimra::P<zimra::IURI> CBaseDirectories::getMainFolder() {
    return mainFolder;
}

void CBaseDirectories::setMainFolder(const zimra::P<zimra::IURI>& folder) {
    mainFolder = folder;
}

zimra::P<zimra::IURI> CBaseDirectories::getFolderOfKind(int32_t kind) {
    return baseDirectoriesFolderAt(byKind, kind);
}

void CBaseDirectories::setFolderOfKind(int32_t kind, const zimra::P<zimra::IURI>& folder) {
    baseDirectoriesSetFolderAt(byKind, kind, folder);
}

zimra::P<zimra::IURI> CBaseDirectories::getIndexedFolder(int32_t index) {
    return baseDirectoriesFolderAt(byIndex, index);
}

void CBaseDirectories::setIndexedFolder(int32_t index, const zimra::P<zimra::IURI>& folder) {
    baseDirectoriesSetFolderAt(byIndex, index, folder);
}

zimra::P<zimra::IURI> CBaseDirectories::getTemporaryFolder() {
    return temporaryFolder;
}

void CBaseDirectories::setTemporaryFolder(const zimra::P<zimra::IURI>& folder) {
    temporaryFolder = folder;
}

}  // namespace quzo2::common
