// Whether files and folders are there, and small guarded operations that never let an exception out.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CURI.h"

namespace klndsk {

// Direct questions on a path.
bool FileOrFolderExists(const std::u16string& path);
bool IsDirectory(const std::u16string& path);
// Bytes free to the calling user on the path's volume; 0 when that cannot be told.
uint64_t GetFreeDiskBytes(const std::u16string& path);

// The guarded operations go through the framework's system service. A framework error is added to the
// session report as an exception entry, any other failure as an error entry naming it; none reaches the
// caller, who gets the failure result.

// True only when the folder is there afterwards.
bool EnsureDirectoryExists(const std::u16string& path);
bool FolderExists(const zimra::CURI& uri);
// True only when the folder is there afterwards.
bool EnsureFolderExists(const zimra::CURI& uri);
void CopyFileIfExists(const zimra::CURI& source, const zimra::CURI& target, bool overwrite);
void DeleteFileIfExists(const zimra::CURI& uri);
// False when the folder is missing or could not be deleted.
bool DeleteFolderIfExists(const zimra::CURI& uri);
// 1 when a file can be made and deleted in the folder; -1 nothing there, -2 not a folder, -3 no URI for
// the path, -4 the probe file could not be made or not be deleted.
int CheckFolderWritable(const std::u16string& path);

}  // namespace klndsk
