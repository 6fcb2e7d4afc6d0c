// M3U and M3U8 playlists: plain and extended on reading, extended on writing.
#include "playlist/CM3uPlaylist.h"

#include "PlaylistFiles.h"
#include "playlist/PlaylistItems.h"
#include "zimra/Cast.h"
#include "zimra/IString.h"

namespace playlist {

namespace {

constexpr std::string_view kHeader = "#EXTM3U";
constexpr std::string_view kInfo = "#EXTINF:";

bool isUtf8Target(const zimra::IURI& uri) {
    return uri.isExtension(zimra::String(".m3u8"));
}

}  // namespace

CM3uPlaylist::CM3uPlaylist(const zimra::IURI& uri) : CPlaylistBase(0) {
    load(uri);
}

void CM3uPlaylist::load(const zimra::IURI& uri) {
    const std::vector<std::string> lines =
        files::splitLines(files::decodeText(files::readBytes(uri), !isUtf8Target(uri)));
    const bool extended = !lines.empty() && lines[0] == kHeader;
    zimra::P<zimra::IURI> folder = uri.getParentURI();

    bool pending = false;
    std::string title;
    double duration = -1.0;
    for (std::size_t i = extended ? 1 : 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty())
            continue;
        if (extended && files::startsWith(line, kInfo)) {
            const std::string_view info = std::string_view(line).substr(kInfo.size());
            const std::size_t comma = info.find(',');
            // Without a comma the whole rest is the duration and there is no title.
            duration = files::parseNumber(info.substr(0, comma), -1.0);
            title = comma == std::string_view::npos ? std::string() : std::string(info.substr(comma + 1));
            pending = true;
            continue;
        }
        zimra::P<zimra::IURI> location = locationFromText(files::text(line), folder.get());
        if (location)
            append(createItem(*location, files::text(pending ? title : std::string()), pending ? duration : -1.0));
        pending = false;
        title.clear();
        duration = -1.0;
    }
    // Information that no entry line follows names no file: it is dropped rather than taken as a path.
}

bool CM3uPlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    if (!list || list->getItems()->getCount() == 0)
        return false;
    zimra::P<zimra::CArray> items = list->getItems();
    std::string out = std::string(kHeader) + "\r\n";
    int written = 0;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const auto* item = zimra::cast<IPlaylistItem>(items->getConst(i));
        if (!item)
            continue;
        zimra::P<zimra::IURI> location = item->getLocation();
        if (isUnwritableLocation(location.get()))
            continue;
        const std::string entry = files::utf8(textFromLocation(location.get()));
        // A path with a line break cannot be one line of the file.
        if (entry.empty() || files::hasLineBreak(entry))
            continue;
        std::string title = files::utf8(item->getTitle());
        if (title.empty())
            title = files::fallbackTitle(*location);
        const double duration = item->getDuration();
        const std::int64_t seconds = duration > 0 ? files::roundWhole(duration) : -1;
        out += std::string(kInfo) + files::wholeText(seconds) + "," + files::oneLine(title) + "\r\n";
        out += entry + "\r\n";
        ++written;
    }
    if (written == 0)
        return false;
    std::string bytes;
    if (isUtf8Target(target))
        bytes = out;
    else if (!files::toCodePage(out, bytes))
        // Text the code page cannot hold goes out as UTF-8 with its mark, which readers honour, rather than
        // as question marks that name no file.
        bytes = "\xEF\xBB\xBF" + out;
    files::replaceFile(target, bytes);
    return true;
}

}  // namespace playlist
