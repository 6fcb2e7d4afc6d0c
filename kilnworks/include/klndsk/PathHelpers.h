// Local paths, "file" URIs and the user's special folders: converting and taking paths apart.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/P.h"
#include "zimra/posix/CItemIDList.h"

namespace klndsk {

// Paths are POSIX paths ("/" separates folders). They are texts only: nothing is created or deleted.

// True for a "file:" URI and for every text that does not begin with another URI scheme ("scheme:").
bool IsFileSystemPath(const std::u16string& text);
// A relative path completed against the current folder, "." and ".." resolved by their text; URIs and
// absolute paths pass through (absolute ones resolved the same way). Empty when the current folder
// cannot be told.
std::u16string MakeFullPath(const std::u16string& text);
// The mount point of the volume that holds the path, ending in "/"; "/" when it cannot be told.
std::u16string GetVolumeRootPath(const std::u16string& path);

// "/a b/c" gives "file:///a b/c" (no escaping); texts of at most one character and relative paths come
// back unchanged.
std::u16string PathToFileUri(const std::u16string& path);
// "file:" (any case) with "//" and an empty or "localhost" host gives the path; another host gives
// "//host/path"; texts without the prefix come back unchanged.
std::u16string FileUriToPath(const std::u16string& text);
std::string FileUriToPathA(const std::string& text);

// The path the shell item id list stands for; empty for an empty list.
std::u16string PathFromIdList(const zimra::posix::CItemIDList& items);
// The user's folder of a special-folder number (CSIDL: 0 and 16 desktop, 5 documents, 13 music, 14
// videos, 39 pictures, 26 roaming data, 28 local data, 40 profile), ending in "/" unless strip is set;
// empty for other numbers.
std::u16string GetSpecialFolderPath(int32_t folder, bool strip);
// The same folder as an item id list; null for other numbers.
zimra::P<zimra::posix::CItemIDList> GetSpecialFolderIdList(int32_t folder);

// One trailing "/" removed.
std::u16string StripTrailingSeparator(const std::u16string& path);
// At the last "/": the folder with the separator and the name after it; without one, no folder.
void SplitPathAtLastSeparator(const std::u16string& path, std::u16string& folder, std::u16string& name);
// The file name's extension from its last "." (dot included); empty when the name has none.
std::u16string GetFileNameExtension(const std::u16string& path);
// From the last "." of the whole text (dot included), also when it lies in a folder name.
std::u16string GetExtensionOfPath(const std::u16string& path);

}  // namespace klndsk
