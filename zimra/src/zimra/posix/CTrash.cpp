// Moving files and folders into the freedesktop Trash, where the desktop's own trash can restore them.
#include "zimra/posix/CTrash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zimra::posix {

namespace {

using Outcome = CFileOperations::Outcome;

constexpr int kMaxNameAttempts = 10000;

std::string trimmed(const std::string& path) {
    std::string result = path;
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

std::string join(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool statOf(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0;
}

// The device of the path, or of its nearest existing ancestor.
bool deviceOf(std::string path, dev_t& device) {
    struct stat info {};
    while (!statOf(path, info)) {
        if (path == "/" || path.empty())
            return false;
        path = CFileOperations::folderOf(path);
    }
    device = info.st_dev;
    return true;
}

// The top folder of the file system that holds the folder.
std::string topOf(const std::string& folder) {
    struct stat info {};
    if (!statOf(folder, info))
        return folder;
    std::string current = folder;
    while (current != "/") {
        const std::string parent = CFileOperations::folderOf(current);
        struct stat parentInfo {};
        if (!statOf(parent, parentInfo) || parentInfo.st_dev != info.st_dev)
            break;
        current = parent;
    }
    return current;
}

// An existing private folder of ours: a real folder (no link) that belongs to this user.
bool isOwnFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

bool makeOwnFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isOwnFolder(path);
}

// The trash folders of a file system's top folder, made when needed; empty when there is none to use.
std::string topTrash(const std::string& top) {
    const std::string uid = std::to_string(::geteuid());
    const std::string shared = join(top, ".Trash");
    struct stat info {};
    // An administrator's shared trash counts only as a sticky real folder.
    if (::lstat(shared.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX)) {
        const std::string own = shared + "/" + uid;
        if (makeOwnFolder(own))
            return own;
    }
    const std::string own = join(top, ".Trash-" + uid);
    return makeOwnFolder(own) ? own : std::string();
}

// The trash folder with its "files" and "info" folders; false (errno set, EACCES for a folder that is not
// ours) when they cannot be had.
bool prepareTrash(const std::string& trash) {
    for (const std::string& folder : {trash, trash + "/files", trash + "/info"}) {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!isOwnFolder(folder)) {
            errno = EACCES;
            return false;
        }
    }
    return true;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

// One attempt to move the item into one trash folder.
Outcome moveInto(const std::string& trash, const std::string& item, const std::string& infoPath) {
    const std::string name = CFileOperations::nameOf(item);
    const std::string text = CTrash::infoText(infoPath, std::time(nullptr));
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::string entry = attempt == 1 ? name : name + "." + std::to_string(attempt);
        const std::string info = trash + "/info/" + entry + ".trashinfo";
        const std::string file = trash + "/files/" + entry;
        // The info file is the claim on the name.
        const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Outcome{errno, info};
        }
        struct stat existing {};
        if (::lstat(file.c_str(), &existing) == 0) {
            ::close(fd);
            ::unlink(info.c_str());
            continue;
        }
        const bool written = writeAll(fd, text);
        const int writeError = errno;
        if (::close(fd) != 0 || !written) {
            const int error = written ? errno : writeError;
            ::unlink(info.c_str());
            return Outcome{error, info};
        }
        if (::rename(item.c_str(), file.c_str()) != 0) {
            const int error = errno;
            ::unlink(info.c_str());
            return Outcome{error, item};
        }
        return {};
    }
    return Outcome{EEXIST, trash};
}

}  // namespace

std::string CTrash::homeTrash() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
        return trimmed(data) + "/Trash";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return trimmed(home) + "/.local/share/Trash";
    return {};
}

std::string CTrash::escapePath(const std::string& path) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                          byte == '~' || byte == '/';
        if (keep) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string CTrash::infoText(const std::string& path, std::time_t deletedAt) {
    struct tm local {};
    ::localtime_r(&deletedAt, &local);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
    return "[Trash Info]\nPath=" + escapePath(path) + "\nDeletionDate=" + date + "\n";
}

CFileOperations::Outcome CTrash::moveToTrash(const std::string& path) {
    std::string item = trimmed(path);
    struct stat info {};
    if (item.empty() || ::lstat(item.c_str(), &info) != 0)
        return Outcome{item.empty() ? ENOENT : errno, path};
    const std::string name = CFileOperations::nameOf(item);
    if (name == "." || name == ".." || name == "/")
        return Outcome{EINVAL, path};
    // The info file names the item by its real folder, so that a restore finds the place again.
    std::vector<char> folder(PATH_MAX);
    if (!::realpath(CFileOperations::folderOf(item).c_str(), folder.data()))
        return Outcome{errno, path};
    item = join(folder.data(), name);

    Outcome last{EXDEV, path};
    dev_t homeDevice{};
    const std::string home = homeTrash();
    if (!home.empty() && deviceOf(home, homeDevice) && homeDevice == info.st_dev) {
        if (!prepareTrash(home))
            return Outcome{errno, home};
        last = moveInto(home, item, item);
        // A bind mount shares the device but not the rename; the file system's own trash may still do.
        if (last.ok() || last.error != EXDEV)
            return last;
    }
    const std::string top = topOf(folder.data());
    const std::string trash = topTrash(top);
    if (trash.empty())
        return Outcome{EACCES, top};
    if (!prepareTrash(trash))
        return Outcome{errno, trash};
    const std::string relative = top == "/" ? item.substr(1) : item.substr(top.size() + 1);
    return moveInto(trash, item, relative);
}

}  // namespace zimra::posix
