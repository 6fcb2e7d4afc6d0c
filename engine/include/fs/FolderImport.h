// Adding a folder of the local file system, with everything below it, to a directory of a volume.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vexa/IDirectory.h"
#include "vexa/IEngineManager.h"

namespace fs {

// What an import passed over or changed, one line per entry: "'PATH': WHY".
struct ImportReport {
    std::vector<std::string> skipped;
    std::vector<std::string> notes;
};

// Adds the files and folders below `folder` to `directory` in name order, each with its
// modification time. Symbolic links, named pipes, sockets and devices are passed over (so a link
// can neither pull in a tree from elsewhere nor make the walk loop), as is every entry that is one
// of the files in `leaveOut` (the image being written, for instance); each is listed in `report`.
// Every file is opened once to make sure it can be read. Answers an empty text, or what went
// wrong with the first entry that could not be added, naming it and the reason.
std::string importFolder(vexa::IDirectory* directory, const std::filesystem::path& folder,
                         vexa::IEngineManager* manager, ImportReport* report = nullptr,
                         const std::vector<std::filesystem::path>& leaveOut = {});

}  // namespace fs
