// Copies, moves, deletions and unique names on POSIX paths, done so that a failure never costs data.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zimra::posix {

// Paths are UTF-8 (any bytes but NUL). Every operation reports an errno value and the path it failed on
// instead of throwing, so that each caller can word its own error. Nothing here follows a symbolic link
// that lies inside a tree it walks: links are moved, copied and deleted as links.
//
// Whatever replaces or creates a file does it in a temporary file beside the destination and renames that
// over it at the end, so a failed, cancelled or interrupted operation leaves the destination as it was.
class CFileOperations {
public:
    struct Outcome {
        int error = 0;     // 0 on success, else the errno value (ECANCELED: cancelled by the progress)
        std::string path;  // the path the error is about
        bool ok() const { return error == 0; }
    };

    // Bytes done and total; false cancels.
    using Progress = std::function<bool(int64_t done, int64_t total)>;

    // Copies a file's data, permission bits and modification time. Without overwrite an existing
    // destination is EEXIST. ECANCELED when the progress cancelled; the destination is then untouched.
    static Outcome copyFile(const std::string& source, const std::string& target, bool overwrite,
                            const Progress& progress);
    // rename, and across file systems a copy that is renamed into place before the source goes. With
    // overwrite an existing target file is replaced in one step; without, an existing target is EEXIST.
    static Outcome moveFile(const std::string& source, const std::string& target, bool overwrite);
    // As moveFile for a folder. With overwrite an existing target folder is first set aside and only
    // deleted once the source is in its place; when the move fails it is put back.
    static Outcome moveFolder(const std::string& source, const std::string& target, bool overwrite);

    // unlink; a folder is EISDIR.
    static Outcome deleteFile(const std::string& path);
    // rmdir of an empty folder.
    static Outcome deleteFolder(const std::string& path);
    // The folder with everything in it. A symbolic link met on the way is removed, never followed; when the
    // path itself is a link, only the link goes.
    static Outcome deleteTree(const std::string& path);

    // Every missing folder on the way, then the folder itself; EEXIST when the last one was there already.
    static Outcome createFolderPath(const std::string& path);

    // A new empty file prefix + eight upper-case hexadecimal digits + suffix in folder, made with O_EXCL so
    // that two callers never get the same one; out receives its path.
    static Outcome createUniqueFile(const std::string& folder, const std::string& prefix,
                                    const std::string& suffix, std::string& out);
    // The same for a new folder (made with mkdir, parents created as needed); out ends with "/".
    static Outcome createUniqueFolder(const std::string& folder, const std::string& prefix,
                                      const std::string& suffix, std::string& out);

    // Eight upper-case hexadecimal digits of a 32-bit number from a generator that any thread may use.
    static uint32_t nextRandom();
    // The text of an errno value.
    static std::string describe(int error);
    // The folder part of a path ("." for a bare name), without a trailing "/" unless it is "/".
    static std::string folderOf(const std::string& path);
    // The last segment of a path, ignoring trailing "/".
    static std::string nameOf(const std::string& path);

    static constexpr int kMaxUniqueAttempts = 10000;
};

}  // namespace zimra::posix
