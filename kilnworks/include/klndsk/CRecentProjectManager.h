// The recently used project files, kept in the registry under the program family's common key and shared
// by every version and running instance of the program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace klndsk {

// HKEY_CURRENT_USER\<common key>\Recent Projects holds one QWORD value per project: its path as name, the
// local time of its last use as a file time (100 ns since 1601) as data. Reading drops values whose file
// is gone; changes are made under a named lock that all instances share.
class CRecentProjectManager {
public:
    // The registered application's common key.
    CRecentProjectManager();
    explicit CRecentProjectManager(const std::u16string& commonKey);

    // Moves the project to the top (true), also when the list is switched off; false when the path is
    // empty or the registry cannot be written. More than 20 entries are cut to the 19 newest.
    bool UpdateProject(const std::u16string& path);
    // Newest first, stale entries removed.
    std::vector<std::pair<std::u16string, uint64_t>> GetProjects();
    // The 10 newest, or all.
    std::vector<std::u16string> GetDisplayList(bool all);
    bool HasProjects();
    bool RemoveProject(const std::u16string& path);
    void ClearAll();

    // The current local time as a file time, as the list stores it.
    static uint64_t LocalFileTimeNow();

private:
    std::u16string key;
};

}  // namespace klndsk
