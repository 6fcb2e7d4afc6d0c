// Shell items on this system: item ID lists and paths, the special folders and the icons of items.
#include "zimra/posix/ShellItems.h"

#include <sys/stat.h>

#include "LocalPaths.h"
#include "zimra/CError.h"
#include "zimra/CException.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/CURI.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/posix/CKnownFolders.h"

namespace zimra::posix {

namespace {

std::string withoutSlash(const std::string& folder) {
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

std::string homeFolder() {
    return withoutSlash(CKnownFolders::home());
}

std::string baseFolder(const char* variable, const char* belowHome) {
    return withoutSlash(CKnownFolders::baseFolder(variable, belowHome));
}

std::string userFolder(const char* key) {
    return withoutSlash(CKnownFolders::userFolder(key));
}

std::string specialFolderPath(int32_t csidl) {
    switch (csidl) {
    case kFolderDesktopDirectory:
        return desktopFolderPath();
    case kFolderDocuments:
        return userFolder("DOCUMENTS");
    case kFolderMusic:
        return userFolder("MUSIC");
    case kFolderVideos:
        return userFolder("VIDEOS");
    case kFolderPictures:
        return userFolder("PICTURES");
    case kFolderTemplates:
        return userFolder("TEMPLATES");
    case kFolderAppData:
        return baseFolder("XDG_CONFIG_HOME", ".config");
    case kFolderLocalAppData:
        return baseFolder("XDG_DATA_HOME", ".local/share");
    case kFolderProfile:
        return homeFolder();
    case kFolderComputer:
        return "/";
    default:
        return std::string();
    }
}

[[noreturn]] void noPath() {
    throw CError(String(u"The ITEMIDLIST does not refer to a path."), String(u""));
}

}  // namespace

std::string desktopFolderPath() {
    return userFolder("DESKTOP");
}

std::string idListToPath(const CItemIDList& list, bool folder) {
    const std::vector<std::string>& items = list.getItems();
    if (items.empty() || items[0] != "/")
        noPath();
    std::string path;
    for (size_t i = 1; i < items.size(); ++i) {
        // A name with a separator or a zero byte would name another item than the list does.
        if (items[i].find('/') != std::string::npos || items[i].find('\0') != std::string::npos ||
            items[i] == "." || items[i] == "..")
            noPath();
        path += '/';
        path += items[i];
    }
    if (path.empty() || folder)
        path += '/';
    return path;
}

P<IURI> idListToURI(const CItemIDList& list, bool folder) {
    return localpaths::uriOf(idListToPath(list, folder), folder);
}

P<CItemIDList> pathToIDList(const std::string& path) {
    if (path.empty() || path[0] != '/') {
        throw CError(String(u"Error obtaining ITEMIDLIST from path or name:") + fromUTF8(" " + path),
                     String(u""));
    }
    std::vector<std::string> items{"/"};
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (items.size() > 1)
                items.pop_back();
        } else if (!part.empty() && part != ".") {
            items.push_back(part);
        }
        start = end + 1;
    }
    return create<CItemIDList>(std::move(items));
}

P<CItemIDList> getSpecialFolderIDList(int32_t csidl) {
    if (csidl == kFolderDesktop)
        return create<CItemIDList>();
    const std::string path = specialFolderPath(csidl);
    if (path.empty() || path[0] != '/')
        return nullptr;
    return pathToIDList(path);
}

P<IURI> getSpecialFolderURI(int32_t csidl) {
    const P<CItemIDList> list = getSpecialFolderIDList(csidl);
    return list ? list->toURI(true) : nullptr;
}

P<IURI> getShellIconURI(const IURI& uri, bool open) {
    try {
        const std::optional<std::string> path = localpaths::pathOf(*CItemIDList::fromURI(uri));
        struct stat info {};
        if (!path || stat(path->c_str(), &info) != 0)
            return nullptr;
        if (S_ISDIR(info.st_mode))
            return createURI(String(open ? "themeicon:folder-open" : "themeicon:folder"));
        static const CMimeTypeTable table;
        const size_t slash = path->rfind('/');
        const size_t dot = path->rfind('.');
        std::string type;
        if (dot != std::string::npos && dot > slash + 1)
            type = table.getMimeType(std::string_view(*path).substr(dot));
        if (type.empty())
            type = "application/octet-stream";
        return createURI(fromUTF8("mimeicon:" + type));
    } catch (const CException&) {
        return nullptr;
    }
}

P<IIcon> loadIconFromUri(const IURI& uri, int32_t width, int32_t height, IIconFactory* factory) {
    const P<IIconFactory> icons = factory ? P<IIconFactory>(factory) : get<IIconFactory>();
    return icons->tryGetIcon(uri, width, height);
}

P<IIcon> getShellIcon(const IURI& uri, bool open, IIconFactory* factory) {
    try {
        const P<IURI> icon = getShellIconURI(uri, open);
        return icon ? loadIconFromUri(*icon, 16, 16, factory) : nullptr;
    } catch (const CException&) {
        return nullptr;
    }
}

}  // namespace zimra::posix
