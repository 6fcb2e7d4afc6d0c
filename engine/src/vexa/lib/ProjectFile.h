// The engine's project files (".crvprj"): a data project as UTF-8 XML.
#pragma once

#include "CDataProject.h"

#include <string>

namespace vexa::lib {

// <crvprj version="1" kind="data"> with <subtype>, then <data label="..."> holding <filesystem
// name="..."/> entries and the tree of <folder name source flag mtime ctime atime> and <file name
// source size kind flag mtime ctime atime> elements. Times are "instant/offset" in the engine's
// units (100 ns ticks since 1601, offset in ns).
// Empty on success, else what went wrong; the file is replaced through a synced temporary file.
std::string saveProjectFile(CDataProject* project, const std::string& path);
// A new project with one reference, or null with `failure` telling why.
CDataProject* loadProjectFile(const std::string& path, std::string& failure);

}  // namespace vexa::lib
