// Local POSIX paths and "file" URIs, and the texts of the local file system's errors.
#include "LocalPaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "zimra/CFileAccessDeniedError.h"
#include "zimra/CFileError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/Localize.h"
#include "zimra/MessageText.h"

namespace zimra::posix::localpaths {

std::optional<std::string> pathOf(const IURI& uri) {
    if (uri.hasScheme() && !uri.isScheme(String("file")))
        return std::nullopt;
    const String path = get<IPathes>()->uriToPath(uri, false);
    if (path->isNull() || path->isEmpty())
        return std::nullopt;
    return detail::utf8Of(path);
}

P<IURI> uriOf(const std::string& path, bool folder) {
    std::string text = path;
    if (folder && (text.empty() || text.back() != '/'))
        text += '/';
    return get<IPathes>()->pathToURI(fromUTF8(text));
}

std::string withoutTrailingSlashes(const std::string& path) {
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

int64_t microsOf(int64_t seconds, int64_t nanoseconds) {
    // 1900-01-01 lies 25,567 days before the Unix epoch.
    constexpr int64_t kEpochOffsetSeconds = 2208988800LL;
    return (seconds + kEpochOffsetSeconds) * 1000000LL + nanoseconds / 1000;
}

int describe(int folder, const std::string& path, ItemInfo& info) {
    struct statx data {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(folder, path.c_str(), 0, mask, &data) != 0) {
        const int error = errno;
        // A dangling link is still an entry of its folder.
        if (error != ENOENT || statx(folder, path.c_str(), AT_SYMLINK_NOFOLLOW, mask, &data) != 0)
            return error;
    }
    info.folder = S_ISDIR(data.stx_mode);
    info.size = info.folder ? 0 : static_cast<int64_t>(data.stx_size);
    info.accessTime = data.stx_mask & STATX_ATIME ? microsOf(data.stx_atime.tv_sec, data.stx_atime.tv_nsec) : -1;
    info.writeTime = data.stx_mask & STATX_MTIME ? microsOf(data.stx_mtime.tv_sec, data.stx_mtime.tv_nsec) : -1;
    info.creationTime = data.stx_mask & STATX_BTIME ? microsOf(data.stx_btime.tv_sec, data.stx_btime.tv_nsec) : -1;
    return 0;
}

String errorText(int error) {
    char buffer[256];
    // The GNU form returns the text, which need not be in the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return fromUTF8(text ? text : "unknown error");
}

String message(const char* key, const char16_t* defaultText, const char* placeholder1, const String& value1,
               const char* placeholder2, const String& value2, const char* placeholder3, const String& value3) {
    String text = localize(String(key), String(defaultText));
    text = detail::replaceAll(text, placeholder1, value1);
    if (placeholder2)
        text = detail::replaceAll(text, placeholder2, value2);
    if (placeholder3)
        text = detail::replaceAll(text, placeholder3, value3);
    return text;
}

void raise(int error, const String& text, const IURI* uri) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        if (uri)
            throw CFileNotFoundError(uri);
        throw CFileError(text, nullptr);
    case EACCES:
    case EPERM:
    case EROFS:
        if (uri)
            throw CFileAccessDeniedError(text, uri);
        throw CFileAccessDeniedError(text, nullptr);
    default:
        if (uri)
            throw CFileError(text, uri);
        throw CFileError(text, nullptr);
    }
}

}  // namespace zimra::posix::localpaths
