// Adding a folder tree of the local file system to a volume's directory.
#include "fs/FolderImport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "vexa/CFileReadStream.h"
#include "vexa/CPtr.h"
#include "vexa/EngineTime.h"
#include "vexa/IFile.h"
#include "vexa/TextCodec.h"

namespace fs {

namespace folderimport {

struct Entry {
    std::string name;
    unsigned char type;
};

struct Walk {
    vexa::IEngineManager* manager;
    ImportReport* report;
    std::set<std::pair<dev_t, ino_t>> leaveOut;
};

std::string quoted(const std::string& path) { return "'" + path + "'"; }

std::string describeErrno(const std::string& path, const char* what, int error) {
    return std::string(what) + " " + quoted(path) + ": " + std::strerror(error);
}

const char* kindOf(mode_t mode) {
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "neither a file nor a folder";
}

vexa::CPtr<vexa::IString> engineName(Walk& walk, const std::string& name, const std::string& path) {
    const std::u16string text = vexa::text::fromUtf8(name);
    if (walk.report && vexa::text::toUtf8(text) != name)
        walk.report->notes.push_back(quoted(path) + ": the name is not valid UTF-8; it is recorded as '" +
                                     vexa::text::toUtf8(text) + "'");
    return vexa::CPtr<vexa::IString>::adopt(
        walk.manager->createString16(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string importInto(Walk& walk, vexa::IDirectory* directory, const std::string& folder, int depth) {
    // Far deeper than any disc format allows; only a damaged or hostile tree gets here.
    if (depth > 255)
        return "the folder tree is too deep at " + quoted(folder);
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return describeErrno(folder, "cannot open folder", errno);
    std::vector<Entry> entries;
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        entries.push_back({entry->d_name, entry->d_type});
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0)
        return describeErrno(folder, "cannot read folder", readError);
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    for (const Entry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return describeErrno(path, "cannot examine", errno);
        if (!walk.leaveOut.empty() && walk.leaveOut.count({st.st_dev, st.st_ino})) {
            if (walk.report)
                walk.report->skipped.push_back(quoted(path) + ": it is the image being written");
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            auto name = engineName(walk, entry.name, path);
            auto child = vexa::CPtr<vexa::IDirectory>::adopt(directory->addDirectory(name.get()));
            if (!child)
                return "cannot add folder " + quoted(path);
            if (std::string failure = importInto(walk, child.get(), path, depth + 1); !failure.empty())
                return failure;
            const vexa::EngineTime modified = vexa::engineTimeFromUnix(
                st.st_mtim.tv_sec, st.st_mtim.tv_nsec, vexa::localOffsetNanos(st.st_mtim.tv_sec));
            child->setTime(vexa::timekind::Modified, &modified);
        } else if (S_ISREG(st.st_mode)) {
            // Found now rather than half way through writing the image.
            const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0)
                return describeErrno(path, "cannot read file", errno);
            ::close(fd);
            auto stream = vexa::CPtr<vexa::CFileReadStream>::adopt(vexa::CFileReadStream::open(path));
            if (!stream)
                return describeErrno(path, "cannot read file", errno);
            auto name = engineName(walk, entry.name, path);
            auto file = vexa::CPtr<vexa::IFile>::adopt(directory->addFile(name.get(), stream.get()));
            if (!file)
                return "cannot add file " + quoted(path);
            file->setTime(vexa::timekind::Modified, &stream->modified());
        } else if (walk.report) {
            walk.report->skipped.push_back(quoted(path) + ": it is " + kindOf(st.st_mode));
        }
    }
    return {};
}

}  // namespace folderimport

std::string importFolder(vexa::IDirectory* directory, const std::filesystem::path& folder,
                         vexa::IEngineManager* manager, ImportReport* report,
                         const std::vector<std::filesystem::path>& leaveOut) {
    folderimport::Walk walk{manager, report, {}};
    for (const auto& path : leaveOut) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0)
            walk.leaveOut.insert({st.st_dev, st.st_ino});
    }
    return folderimport::importInto(walk, directory, folder.string(), 0);
}

}  // namespace fs
