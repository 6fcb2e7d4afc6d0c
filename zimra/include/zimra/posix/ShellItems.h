// Shell items on this system: item ID lists and paths, the special folders and the icons of items.
#pragma once

#include <string>

#include "zimra/IIcon.h"
#include "zimra/IIconFactory.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/posix/CItemIDList.h"

namespace zimra::posix {

// Numbers of the special folders that exist here (the system's CSIDL numbers).
enum SpecialFolder : int32_t {
    kFolderDesktop = 0x0000,
    kFolderDocuments = 0x0005,
    kFolderMusic = 0x000d,
    kFolderVideos = 0x000e,
    kFolderDesktopDirectory = 0x0010,
    kFolderComputer = 0x0011,
    kFolderTemplates = 0x0015,
    kFolderAppData = 0x001a,
    kFolderLocalAppData = 0x001c,
    kFolderPictures = 0x0027,
    kFolderProfile = 0x0028,
};

// The "file" URI of the list's path, with a trailing "/" when folder is set; CError "The ITEMIDLIST does not
// refer to a path." for a list without path.
P<IURI> idListToURI(const CItemIDList& list, bool folder);
// The list's path, with a trailing "/" when folder is set; the same error.
std::string idListToPath(const CItemIDList& list, bool folder);
// The list of an absolute path ("." and ".." segments resolved in the text, empty segments dropped);
// CError "Error obtaining ITEMIDLIST from path or name:" with the path for a relative one.
P<CItemIDList> pathToIDList(const std::string& path);
// The user's desktop folder: XDG_DESKTOP_DIR of the user-dirs file, else $HOME/Desktop. The other user
// folders without an entry there are the home folder, as xdg-user-dirs has it.
std::string desktopFolderPath();
// Null for a number that names no folder here.
P<CItemIDList> getSpecialFolderIDList(int32_t csidl);
P<IURI> getSpecialFolderURI(int32_t csidl);
// The icon URI of a file or folder by its MIME type: "themeicon:folder" (or "themeicon:folder-open") for
// folders and the desktop, "mimeicon:" and the type of the name's extension for files
// ("application/octet-stream" when the extension is unknown). Null when the item cannot be reached.
P<IURI> getShellIconURI(const IURI& uri, bool open);
// The small icon of the item, loaded through the factory (the process's icon factory when null); null when
// the item or its icon cannot be had. Never throws a framework error.
P<IIcon> getShellIcon(const IURI& uri, bool open, IIconFactory* factory = nullptr);
// The icon a URI names, at the size asked (through the factory as above); null when it loads nothing;
// CParseError for an icon number that is no number.
P<IIcon> loadIconFromUri(const IURI& uri, int32_t width, int32_t height, IIconFactory* factory = nullptr);

}  // namespace zimra::posix
