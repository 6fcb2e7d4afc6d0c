// Inquiry log, file facts, free space and the current folder.
#include "scsi/devices/FileHelpers.h"

#include "scsi/transport/EngineHost.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace scsi {

void WriteInquiryLog(const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    std::FILE* file = std::fopen("devicelist_cdr.txt", "w");
    if (!file)
        return;
    std::fprintf(file, "%s\n", text.c_str());
    std::fclose(file);
}

bool FileInfo(const std::string& path, bool* isDirectory, std::uint64_t* size, vexa::EngineTime* time,
              bool* hidden, bool* archive) {
    if (path.empty())
        return false;
    struct stat facts {};
    if (::stat(path.c_str(), &facts) != 0)
        return false;
    bool directory = S_ISDIR(facts.st_mode);
    if (isDirectory)
        *isDirectory = directory;
    if (size)
        *size = directory ? 0 : static_cast<std::uint64_t>(facts.st_size);
    if (time) {
        std::int64_t seconds = facts.st_mtim.tv_sec;
        *time = vexa::engineTimeFromUnix(seconds, facts.st_mtim.tv_nsec, vexa::localOffsetNanos(seconds));
    }
    std::string name = std::filesystem::path(path).filename().string();
    if (hidden)
        *hidden = !name.empty() && name[0] == '.' && name != "." && name != "..";
    if (archive)
        *archive = false;
    return true;
}

std::uint64_t FreeBytesOf(const std::string& path) {
    std::filesystem::path at = path.empty() ? std::filesystem::path(CurrentDirectory()) : std::filesystem::path(path);
    std::error_code error;
    while (!at.empty() && !std::filesystem::exists(at, error)) {
        std::filesystem::path parent = at.parent_path();
        if (parent == at)
            break;
        at = parent;
    }
    if (at.empty())
        at = ".";
    struct statvfs facts {};
    if (::statvfs(at.c_str(), &facts) != 0)
        return 0;
    return static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize;
}

std::string CurrentDirectory() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

}  // namespace scsi
