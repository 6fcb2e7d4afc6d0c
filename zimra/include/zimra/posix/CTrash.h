// Moving files and folders into the freedesktop Trash, where the desktop's own trash can restore them.
#pragma once

#include <ctime>
#include <string>

#include "zimra/posix/CFileOperations.h"

namespace zimra::posix {

// An item on the file system of the user's data folder goes to $XDG_DATA_HOME/Trash; an item on another
// file system goes to the trash at the top of that file system ($topdir/.Trash/$uid when an administrator
// prepared one, else $topdir/.Trash-$uid). Items are never copied between file systems for this. The
// ".trashinfo" file is written, exclusively, before the item is renamed into "files", and removed again
// when the rename fails.
class CTrash {
public:
    // ENOENT when the item does not exist; the item stays where it was on any error.
    static CFileOperations::Outcome moveToTrash(const std::string& path);

    // The home trash folder ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash); empty without a home.
    static std::string homeTrash();
    // The contents of a ".trashinfo" file; path is what its Path key names (absolute, or relative to the
    // top folder of the trash's file system).
    static std::string infoText(const std::string& path, std::time_t deletedAt);
    // The path with every byte outside the unreserved characters and "/" written as %XX.
    static std::string escapePath(const std::string& path);
};

}  // namespace zimra::posix
