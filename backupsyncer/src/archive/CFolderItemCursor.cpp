// The items of a local folder tree for the archive writer.
#include "backupsyncerlib/archive/CFolderItemCursor.h"

#include "backupsyncerlib/archive/CError.h"
#include "backupsyncerlib/archive/CPosixFileArchiveItem.h"
#include "backupsyncerlib/archive/CPosixFolderArchiveItem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace crvarc {

CFolderItemCursor::CFolderItemCursor(const std::string& root) : root_(root) {
    while (root_.size() > 1 && root_.back() == '/')
        root_.pop_back();
    struct stat info {};
    if (::lstat(root_.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw CError(errc::NoFileInformation, "CFolderItemCursor: the folder cannot be read.");
    scan(root_, "");
}

CFolderItemCursor::~CFolderItemCursor() = default;

void CFolderItemCursor::scan(const std::string& folder, const std::string& prefix) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        skipped_.push_back(prefix.empty() ? folder : prefix);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        const std::string path = folder + "/" + name;
        const std::string archivePath = prefix.empty() ? name : prefix + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 ||
            !(S_ISREG(info.st_mode) || S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode))) {
            skipped_.push_back(archivePath);
            continue;
        }
        entries_.push_back({archivePath, nullptr, false});
        maxPathBytes_ = std::max<std::uint64_t>(maxPathBytes_, archivePath.size());
        if (S_ISLNK(info.st_mode))
            maxLinkBytes_ = std::max<std::uint64_t>(maxLinkBytes_, static_cast<std::uint64_t>(info.st_size) + 4096);
        if (S_ISDIR(info.st_mode))
            scan(path, archivePath);
    }
}

bool CFolderItemCursor::getMaxRecordSizes(std::uint64_t& pathBytes, std::uint64_t& propertyCount,
                                          std::uint64_t& propertyBytes) {
    pathBytes = maxPathBytes_;
    propertyCount = 1;
    propertyBytes = 32 + maxLinkBytes_;
    return true;
}

bool CFolderItemCursor::load(Entry& entry) {
    if (entry.item)
        return true;
    if (entry.failed)
        return false;
    const std::string path = root_ + "/" + entry.path;
    struct stat info {};
    try {
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            entry.item = std::make_unique<CPosixFolderArchiveItem>(path, entry.path);
        else
            entry.item = std::make_unique<CPosixFileArchiveItem>(path, entry.path);
    } catch (const CError&) {
        // Vanished or changed into something else since the folder was read.
        entry.failed = true;
        skipped_.push_back(entry.path);
        return false;
    }
    return true;
}

bool CFolderItemCursor::next() {
    while (index_ + 1 < static_cast<long>(entries_.size())) {
        ++index_;
        if (load(entries_[static_cast<std::size_t>(index_)]))
            return true;
    }
    index_ = static_cast<long>(entries_.size());
    return false;
}

CArchiveItemBase& CFolderItemCursor::current() const {
    if (index_ < 0 || index_ >= static_cast<long>(entries_.size()) || !entries_[static_cast<std::size_t>(index_)].item)
        throw CError(errc::CallOutOfOrder, "CFolderItemCursor: no current item.");
    return *entries_[static_cast<std::size_t>(index_)].item;
}

void* CFolderItemCursor::createBookmark() { return new long(index_); }

void CFolderItemCursor::gotoBookmark(void* bookmark) { index_ = *static_cast<long*>(bookmark); }

void CFolderItemCursor::releaseBookmark(void* bookmark) { delete static_cast<long*>(bookmark); }

}  // namespace crvarc
