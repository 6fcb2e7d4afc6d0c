// Making entries, and the entry-text rules the text formats share.
#include "playlist/PlaylistItems.h"

#include "PlaylistFiles.h"
#include "playlist/CPlaylistItem.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"

namespace playlist {

zimra::P<IPlaylistItem> createItem(const zimra::IURI& location, const zimra::String& title) {
    return zimra::create<CPlaylistItem>(&location, title, -1.0);
}

zimra::P<IPlaylistItem> createItem(const zimra::IURI& location, const zimra::String& title, double duration) {
    return zimra::create<CPlaylistItem>(&location, title, duration);
}

zimra::P<IPlaylistItem> createItem(const zimra::String& path, const zimra::String& title) {
    zimra::P<zimra::IURI> location = zimra::get<zimra::IPathes>()->pathToURI(path);
    return zimra::create<CPlaylistItem>(location.get(), title, -1.0);
}

zimra::P<zimra::IURI> locationFromText(const zimra::String& textValue, const zimra::IURI* folder) {
    std::string entry = files::utf8(textValue);
    if (entry.empty())
        return nullptr;
    const std::size_t scheme = entry.find("://");
    if (scheme != std::string::npos && scheme > 0)
        return zimra::create<zimra::CURI>(textValue);
    // Playlists made on Windows separate folders with backslashes; one leading backslash roots the path
    // on the playlist's own drive, which here means its folder.
    const bool driveRooted = entry[0] == '\\' && (entry.size() < 2 || entry[1] != '\\');
    for (char& c : entry)
        if (c == '\\')
            c = '/';
    if (driveRooted)
        entry = std::string(".") + entry;
    zimra::P<zimra::IURI> location = zimra::get<zimra::IPathes>()->pathToURI(files::text(entry));
    if (location && location->isRelative() && folder && !folder->isEmpty() && !folder->isRelative())
        location->resolve(*folder);
    return location;
}

zimra::String textFromLocation(const zimra::IURI* location) {
    if (!location || location->isEmpty())
        return zimra::String("");
    zimra::String path = zimra::get<zimra::IPathes>()->uriToPath(*location, true);
    return path->isNull() ? zimra::String("") : path;
}

bool isUnwritableLocation(const zimra::IURI* location) {
    return !location || location->isEmpty() || location->isFolderPath() ||
           location->isScheme(zimra::String("wpd")) || location->isScheme(zimra::String("wmd"));
}

}  // namespace playlist
