// Keeps track of the program's temporary files and folders, so that none outlives the program: each is
// registered in memory and in a list in the registry, and what the list of a finished instance still
// names is removed at a later start.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IMutex.h"
#include "zimra/IValueStore.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace klndsk {

// The registry list lives under the application's key, sub-key "tempFiles", one sub-key per running
// instance: "tempFiles\<instance>\KWX_TEMP_xxxxxxxx" (files) and "...\KWX_TEMPFOLDER_xxxxxxxx" (folders),
// each holding a full path. An instance holds a named lock for its whole life, so another instance can
// tell whether the owner of a list is still running; changes to the lists are made under a second named
// lock shared by all instances.
//
// Clean-up removes only what lists of instances that are no longer running name, and of that only what
// lies inside the temporary folder and is older than two days (birth time where the file system keeps
// it, else the modification time). Values of the flat layout that older versions wrote directly under
// "tempFiles" are treated as the list of a finished instance.
//
// Used from the GUI thread; the handlers are reference-counted, so a module that holds one keeps its file.
class CTempFileContainer : public zimra::CObject {
public:
    // The path of one registered file; the last reference deletes the file (not a folder) when it exists.
    class CTempFileHandler : public zimra::CObject {
    public:
        explicit CTempFileHandler(const std::u16string& path) : path(path) {}
        ~CTempFileHandler() override;
        const std::u16string& getPath() const { return path; }

    private:
        std::u16string path;
    };

    // Leftovers younger than this stay: two days.
    static constexpr int64_t kAgeLimitSeconds = 2 * 24 * 3600;

    // registryKey: the application's key below HKEY_CURRENT_USER, "\"-separated.
    explicit CTempFileContainer(const std::u16string& registryKey);
    // With the registered application object's key.
    CTempFileContainer();
    ~CTempFileContainer() override;
    CTempFileContainer(const CTempFileContainer&) = delete;
    CTempFileContainer& operator=(const CTempFileContainer&) = delete;

    // The folder for numbered and unique files; a final "/" is added.
    void SetTempFolder(const std::u16string& folder);
    const std::u16string& GetTempFolder() const { return tempFolder; }
    // The numbered file "<n>.klttmp" in the temporary folder for the key, the same one for the same key.
    // The file is not created.
    std::u16string GetTempFileFor(const std::u16string& key);
    // A new empty file prefix + 8 hexadecimal digits + suffix, registered; the null string after 10,000
    // names that were all taken.
    zimra::String CreateUniquePath(const std::u16string& prefix, const std::u16string& suffix);
    // False when the path is registered already.
    bool Register(const std::u16string& path);
    bool RegisterFolder(const std::u16string& path);
    std::u16string GetRegistered(const std::u16string& key) const;
    bool IsRegistered(const std::u16string& key) const;
    // The key's handler leaves the map; its last reference deletes the file.
    void Unregister(const std::u16string& key);
    // Works through the lists of finished instances (see above).
    void CleanUp();

    const std::string& getInstanceId() const { return instanceId; }
    // How old a leftover must be before clean-up removes it; kAgeLimitSeconds unless set otherwise.
    void SetAgeLimit(int64_t seconds) { ageLimit = seconds; }
    // The paths that the lists of running instances name (this one's included).
    static std::set<std::string> PathsOfRunningInstances(const std::u16string& registryKey);

private:
    void writeEntry(const std::u16string& path, bool folder);
    void cleanList(zimra::IValueStore& list);

    std::u16string registryKey;
    std::u16string tempFolder;
    std::map<std::u16string, zimra::P<CTempFileHandler>> files;
    std::map<std::u16string, zimra::P<CTempFileHandler>> folders;
    int32_t counter = 0;
    int64_t ageLimit = kAgeLimitSeconds;
    std::string instanceId;
    zimra::P<zimra::IMutex> instanceLock;
};

}  // namespace klndsk
