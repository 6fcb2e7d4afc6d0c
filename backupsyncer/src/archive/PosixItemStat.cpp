// Reads what a file-system object tells about itself into an archive item's fields.
#include "PosixItemStat.h"

#include "zimra/FileTimeNs1900.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace crvarc::posixitem {

namespace {

std::uint64_t archiveTimeOf(const struct statx_timestamp& t) {
    return static_cast<std::uint64_t>(zimra::FileTimeToNs1900(zimra::UnixTimeToFileTime(t.tv_sec, t.tv_nsec)));
}

std::int64_t nanosecondsOf(const struct statx_timestamp& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

bool statObject(const std::string& path, StatResult& result) {
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &info) != 0)
        return false;
    result.attributes.mode = info.stx_mode;
    result.attributes.uid = info.stx_uid;
    result.attributes.gid = info.stx_gid;
    result.attributes.accessNs = nanosecondsOf(info.stx_atime);
    result.attributes.modifyNs = nanosecondsOf(info.stx_mtime);
    result.attributes.linkTarget.clear();
    result.size = S_ISREG(info.stx_mode) ? info.stx_size : 0;
    result.lastWriteTime = archiveTimeOf(info.stx_mtime);
    result.lastAccessTime = archiveTimeOf(info.stx_atime);
    result.creationTime = (info.stx_mask & STATX_BTIME) ? archiveTimeOf(info.stx_btime) : result.lastWriteTime;
    if (S_ISLNK(info.stx_mode)) {
        std::vector<char> target(info.stx_size > 0 ? info.stx_size + 1 : 4096);
        for (;;) {
            const ssize_t got = ::readlink(path.c_str(), target.data(), target.size());
            if (got < 0)
                return false;
            if (static_cast<std::size_t>(got) < target.size()) {
                result.attributes.linkTarget.assign(target.data(), static_cast<std::size_t>(got));
                break;
            }
            target.resize(target.size() * 2);
        }
    }
    return true;
}

}  // namespace crvarc::posixitem
