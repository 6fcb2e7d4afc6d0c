// Where the program's folders are: beside the program, under the user's data folders, the log folder, the
// temporary folder (created, cleaned and moved here) and the user's media folders.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

namespace klndsk {

// The path manager's questions; the application asks them through getPath.
class IPathManager {
public:
    virtual ~IPathManager() = default;
    // The folder (or file) of a kind for a module; folders end in "/".
    virtual std::u16string GetPath(int32_t module, int32_t kind) = 0;
    // The "CachingFolderPath" option as stored ("" when absent).
    virtual std::u16string GetCachingFolder() = 0;
    virtual void SetCachingFolder(const std::u16string& folder) = 0;
    // Empty when the temporary folder is usable, else the user's temporary folder as a suggestion.
    virtual std::u16string CheckTempFolder() = 0;
    // The stored folders 24 (music) to 27 (documents); "" for other numbers.
    virtual std::u16string GetStoredFolder(int32_t number) = 0;
    virtual void SetStoredFolder(int32_t number, const std::u16string& folder) = 0;
};

// Folders of this platform: the program folder (the application's, else the running program's), the
// user's data folder $XDG_DATA_HOME/kilnworks27/ (in place of both the roaming and the local application
// data), the log folder (the internet-services library's, else the data folder's "log/"), and the
// temporary folder: "CachingFolderPath" + "kwTempPath/", by default in $XDG_CACHE_HOME/kilnworks27/.
//
// Cleaning the temporary folder (at the end and before it moves) removes entries older than two days,
// except "authoringeditor" and whatever the temporary-file lists of running instances name; a folder the
// program moves away from is removed only once it is empty. A missing folder of a kind that is not made
// on demand is reported to the user and the session report, and its path returned all the same.
class CPathManager : public IPathManager {
public:
    static constexpr int64_t kAgeLimitSeconds = 2 * 24 * 3600;

    CPathManager();
    ~CPathManager() override;
    CPathManager(const CPathManager&) = delete;
    CPathManager& operator=(const CPathManager&) = delete;

    // Reads the options at the start: the caching folder and the stored folders 24 to 27.
    void Init();

    std::u16string GetPath(int32_t module, int32_t kind) override;
    std::u16string GetCachingFolder() override;
    void SetCachingFolder(const std::u16string& folder) override;
    std::u16string CheckTempFolder() override;
    std::u16string GetStoredFolder(int32_t number) override;
    void SetStoredFolder(int32_t number, const std::u16string& folder) override;

    // What the disc-writing engine asks of its folder provider.
    // The engine's log file (module 8, kind 11), computed once.
    std::string GetEngineLogPath();
    // Copies the temporary folder with a terminating zero and returns its length; when the buffer is too
    // small, copies nothing and returns the length plus one.
    int32_t GetTempFolder(int32_t bufferSize, char16_t* buffer);
    // A name of the temporary folder: up to 3 characters of the prefix, 4 hexadecimal digits and ".TMP".
    // With unique 0 a free number is drawn and the file created empty; returns the number, 0 on failure.
    uint32_t GetTempFileName(const std::u16string& prefix, uint32_t unique, std::u16string& result);

    // The current temporary folder, "" until set.
    std::u16string GetTempFolderPath();
    // How old an entry must be before cleaning removes it; two days unless set otherwise.
    void SetAgeLimit(int64_t seconds) { ageLimit = seconds; }
    void CleanTempFolder();

private:
    std::u16string programFolder();
    std::u16string dataFolder();
    std::u16string logFolder();
    std::u16string userTempFolder();
    std::u16string moduleFolder(int32_t module);
    void reportMissing(const std::u16string& folder, int32_t module, int32_t kind);

    std::recursive_mutex mutex;
    std::u16string tempFolder;
    std::string engineLogPath;
    int64_t ageLimit = kAgeLimitSeconds;
};

}  // namespace klndsk
