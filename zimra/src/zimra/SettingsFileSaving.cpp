// Helpers of the settings stores' saves: the file a save replaces, and stale temporary files beside it.
#include "SettingsFileSaving.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

namespace zimra::detail {

std::string settingsFileBehind(const std::string& path) {
    std::string current = path;
    // A loop of links ends the walk where it is; opening it then reports the loop.
    for (int hops = 0; hops < 40; ++hops) {
        char target[4096];
        const ssize_t length = ::readlink(current.c_str(), target, sizeof target - 1);
        if (length <= 0)
            break;
        const std::string next(target, static_cast<size_t>(length));
        if (next[0] == '/') {
            current = next;
        } else {
            const size_t slash = current.rfind('/');
            current = (slash == std::string::npos ? std::string() : current.substr(0, slash + 1)) + next;
        }
    }
    return current;
}

void removeStaleTemporaries(const std::string& path, const std::function<bool(const std::string& suffix)>& ours) {
    constexpr time_t kStaleSeconds = 600;
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    const std::string prefix = "." + (slash == std::string::npos ? path : path.substr(slash + 1)) + ".";
    DIR* entries = ::opendir(folder.c_str());
    if (!entries)
        return;
    const int folderFd = ::dirfd(entries);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            !ours(name.substr(prefix.size())))
            continue;
        struct stat info {};
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtime + kStaleSeconds < now)
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::closedir(entries);
}

}  // namespace zimra::detail
