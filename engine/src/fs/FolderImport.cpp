// Adding a folder tree of the local file system to a volume's directory.
#include "fs/FolderImport.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "vexa/CFileReadStream.h"
#include "vexa/CPtr.h"
#include "vexa/EngineTime.h"
#include "vexa/IFile.h"
#include "vexa/TextCodec.h"

namespace fs {

namespace {

struct Entry {
    std::string name;
    unsigned char type;
};

vexa::CPtr<vexa::IString> engineString(vexa::IEngineManager* manager, std::string_view utf8) {
    const std::u16string text = vexa::text::fromUtf8(std::string(utf8));
    return vexa::CPtr<vexa::IString>::adopt(
        manager->createString16(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string describeErrno(const std::string& path, const char* what) {
    return std::string(what) + " '" + path + "': " + std::strerror(errno);
}

std::string importInto(vexa::IDirectory* directory, const std::string& folder,
                       vexa::IEngineManager* manager, int depth) {
    // Far deeper than any disc format allows; only a damaged or hostile tree gets here.
    if (depth > 255)
        return "folder tree too deep at '" + folder + "'";
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return describeErrno(folder, "cannot open folder");
    std::vector<Entry> entries;
    errno = 0;
    while (dirent* entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        entries.push_back({entry->d_name, entry->d_type});
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
        errno = readError;
        return describeErrno(folder, "cannot read folder");
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

    for (Entry& entry : entries) {
        const std::string path = folder + "/" + entry.name;
        struct stat st {};
        if (entry.type == DT_UNKNOWN || entry.type == DT_DIR) {
            if (::lstat(path.c_str(), &st) != 0)
                return describeErrno(path, "cannot read");
            entry.type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
        }
        auto name = engineString(manager, entry.name);
        if (entry.type == DT_DIR) {
            auto child = vexa::CPtr<vexa::IDirectory>::adopt(directory->addDirectory(name.get()));
            if (!child)
                return "cannot add folder '" + path + "'";
            if (std::string failure = importInto(child.get(), path, manager, depth + 1); !failure.empty())
                return failure;
            const vexa::EngineTime modified = vexa::engineTimeFromUnix(
                st.st_mtim.tv_sec, st.st_mtim.tv_nsec, vexa::localOffsetNanos(st.st_mtim.tv_sec));
            child->setTime(vexa::timekind::Modified, &modified);
        } else if (entry.type == DT_REG) {
            auto stream = vexa::CPtr<vexa::CFileReadStream>::adopt(vexa::CFileReadStream::open(path));
            if (!stream)
                return describeErrno(path, "cannot open file");
            auto file = vexa::CPtr<vexa::IFile>::adopt(directory->addFile(name.get(), stream.get()));
            if (!file)
                return "cannot add file '" + path + "'";
            file->setTime(vexa::timekind::Modified, &stream->modified());
        }
    }
    return {};
}

}  // namespace

std::string importFolder(vexa::IDirectory* directory, const std::filesystem::path& folder,
                         vexa::IEngineManager* manager) {
    return importInto(directory, folder.string(), manager, 0);
}

}  // namespace fs
