// The user's private runtime folder, where named mutexes and named pipes live.
#include "zimra/posix/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "zimra/CError.h"
#include "zimra/StringConversion.h"

namespace zimra::posix {

namespace runtimefolder {

// Made 0700 when missing; a folder of ours with too wide a mode is narrowed.
void ensurePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw CError(fromUTF8("The runtime folder '" + path + "' cannot be created."), String(u""));
    struct stat info {};
    const bool ours = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    if (ours && (info.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) == 0)
        info.st_mode &= ~static_cast<mode_t>(077);
    if (!ours || (info.st_mode & 077) != 0)
        throw CError(fromUTF8("The runtime folder '" + path + "' is not private to this user."), String(u""));
}

}  // namespace runtimefolder

std::string privateRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string base;
    if (runtime && *runtime) {
        base = runtime;
    } else {
        base = "/tmp/kilnworks27-" + std::to_string(::geteuid());
        runtimefolder::ensurePrivateFolder(base);
    }
    const std::string folder = base + "/kilnworks27";
    runtimefolder::ensurePrivateFolder(folder);
    return folder;
}

std::string runtimeFileName(const std::string& name) {
    std::string file;
    for (unsigned char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain) {
            file += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            file += escaped;
        }
    }
    return file;
}

}  // namespace zimra::posix
