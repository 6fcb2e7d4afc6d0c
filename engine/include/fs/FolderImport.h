// Adding a folder of the local file system, with everything below it, to a directory of a volume.
#pragma once

#include <filesystem>
#include <string>

#include "vexa/IDirectory.h"
#include "vexa/IEngineManager.h"

namespace fs {

// Adds the files and folders below `folder` to `directory` in name order, each with its
// modification time. Symbolic links and special files are passed over, so a link can neither
// pull in a tree from elsewhere nor make the walk loop. Answers an empty text, or what went
// wrong with the first entry that could not be added.
std::string importFolder(vexa::IDirectory* directory, const std::filesystem::path& folder,
                         vexa::IEngineManager* manager);

}  // namespace fs
