// PLS playlists: numbered File, Title and Length keys.
#include "playlist/CPlsPlaylist.h"

#include "PlaylistFiles.h"
#include "playlist/PlaylistItems.h"
#include "zimra/Cast.h"
#include "zimra/IString.h"

namespace playlist {

namespace {

std::string_view valueOf(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? line : line.substr(equals + 1);
}

}  // namespace

CPlsPlaylist::CPlsPlaylist(const zimra::IURI& uri) : CPlaylistBase(0) {
    load(uri);
}

void CPlsPlaylist::load(const zimra::IURI& uri) {
    const std::vector<std::string> lines = files::splitLines(files::decodeText(files::readBytes(uri), false));
    zimra::P<zimra::IURI> folder = uri.getParentURI();
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string_view line = lines[i++];
        if (!files::startsWith(line, "File"))
            continue;
        const std::string_view entry = valueOf(line);
        std::string title;
        double duration = -1.0;
        // A Title line counts only right after its File line, a Length line after either.
        if (i < lines.size() && files::startsWith(lines[i], "Title"))
            title = valueOf(lines[i++]);
        if (i < lines.size() && files::startsWith(lines[i], "Length"))
            duration = files::parseNumber(valueOf(lines[i++]), -1.0);
        zimra::P<zimra::IURI> location = locationFromText(files::text(entry), folder.get());
        if (location)
            append(createItem(*location, files::text(title), duration));
    }
}

bool CPlsPlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    if (!list)
        return false;
    zimra::P<zimra::CArray> items = list->getItems();
    std::string blocks;
    int written = 0;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const auto* item = zimra::cast<IPlaylistItem>(items->getConst(i));
        if (!item)
            continue;
        zimra::P<zimra::IURI> location = item->getLocation();
        if (isUnwritableLocation(location.get()))
            continue;
        const std::string entry = files::utf8(textFromLocation(location.get()));
        if (entry.empty() || files::hasLineBreak(entry))
            continue;
        const std::string n = std::to_string(i + 1);
        blocks += "File" + n + "=" + entry + "\r\n";
        const std::string title = files::utf8(item->getTitle());
        if (!title.empty())
            blocks += "Title" + n + "=" + files::oneLine(title) + "\r\n";
        const double duration = item->getDuration();
        blocks += "Length" + n + "=" + files::wholeText(duration > 0 ? files::roundWhole(duration) : -1) + "\r\n";
        ++written;
    }
    if (written == 0)
        return false;
    files::replaceFile(target, "[playlist]\r\nNumberOfEntries=" + std::to_string(written) + "\r\n" + blocks +
                                   "Version=2\r\n");
    return true;
}

}  // namespace playlist
