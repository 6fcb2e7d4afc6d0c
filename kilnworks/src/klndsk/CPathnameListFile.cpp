// Reading path-list files, and the start list the program deletes once it has read it.
#include "klndsk/CPathnameListFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "klndsk/TextConversion.h"
#include "zimra/CInvalidArgError.h"

namespace klndsk {

namespace path_list {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0x3000 || c == 0xFEFF; }

}  // namespace path_list

void CPathnameListFile::loadBytes(const std::string& bytes) {
    const size_t count = bytes.size() / 2;  // an odd last byte is ignored
    if (count == 0)
        return;
    std::u16string text(count, u'\0');
    for (size_t i = 0; i < count; ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                        (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    // A big-endian file read in little-endian order starts with U+FFFE.
    if (text[0] == 0xFFFE)
        for (char16_t& unit : text)
            unit = static_cast<char16_t>((unit >> 8) | (unit << 8));
    size_t start = 1;
    while (start <= text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        size_t first = start;
        size_t last = end;
        while (first < last && path_list::isBlank(text[first]))
            ++first;
        while (last > first && path_list::isBlank(text[last - 1]))
            --last;
        if (last > first)
            paths.push_back(text.substr(first, last - first));
        start = end + 1;
    }
}

bool CPathnameListFile::load(const std::u16string& path) {
    const int fd = ::open(WideToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string bytes(static_cast<size_t>(info.st_size), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    if (done != bytes.size())
        return false;
    loadBytes(bytes);
    return true;
}

bool CPathnameListFile::loadStartList(const std::u16string& path, const std::u16string& temporaryFolder) {
    const bool loaded = load(path);
    char file[PATH_MAX];
    char folder[PATH_MAX];
    struct stat info {};
    const std::string local = WideToUtf8(path);
    if (!temporaryFolder.empty() && ::lstat(local.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        ::realpath(local.c_str(), file) && ::realpath(WideToUtf8(temporaryFolder).c_str(), folder)) {
        const std::string base = std::string(folder) + "/";
        if (std::string(file).rfind(base, 0) == 0)
            ::unlink(local.c_str());
    }
    return loaded;
}

std::u16string CPathnameListFile::getAt(int32_t index) const {
    if (index < 0 || index >= getCount())
        throw zimra::CInvalidArgError(zimra::String("index"), zimra::String("CPathnameListFile::getAt"));
    return paths[static_cast<size_t>(index)];
}

}  // namespace klndsk
