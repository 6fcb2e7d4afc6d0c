// CUE sheets as playlists.
#include "playlist/CCuePlaylist.h"

#include "PlaylistFiles.h"
#include "playlist/PlaylistItems.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IString.h"

namespace playlist {

namespace {

// The first entry's value when every entry has the same one, else empty.
zimra::String sharedValue(const zimra::CArray& items, zimra::String (IPlaylistItem::*get)() const) {
    if (items.getCount() == 0)
        return zimra::String("");
    const zimra::String first = (zimra::cast<IPlaylistItem>(items.getConst(0))->*get)();
    const std::string value = files::utf8(first);
    for (int32_t i = 1; i < items.getCount(); ++i)
        if (files::utf8((zimra::cast<IPlaylistItem>(items.getConst(i))->*get)()) != value)
            return zimra::String("");
    return first;
}

}  // namespace

CCuePlaylist::CCuePlaylist(const zimra::IURI& uri) : CPlaylistBase(3) {
    load(uri);
}

void CCuePlaylist::load(const zimra::IURI& uri) {
    zimra::P<zimra::IURI> base = uri.getFolderURI();
    auto sheet = zimra::create<cuesheet::CCueSheet>(uri, true);
    setAlbum(sheet->getTitle());
    setArtist(sheet->getPerformer());
    for (int f = 0; f < sheet->getFileCount(); ++f) {
        zimra::P<cuesheet::ICueSheetFile> file = sheet->getFile(f);
        zimra::P<zimra::IURI> location = file->getURI()->clone();
        if (location->isRelative() && base && !base->isEmpty() && !base->isRelative())
            location->resolve(*base);
        zimra::P<IPlaylistItem> previous;
        for (int t = 0; t < file->getTrackCount(); ++t) {
            zimra::P<cuesheet::ICueSheetTrack> track = file->getTrack(t);
            const double start = track->getStartSeconds();
            if (previous && previous->getStart() < start)
                previous->setDuration(start - previous->getStart());
            previous = nullptr;
            if (track->getTitle()->isEmpty())
                continue;
            zimra::P<IPlaylistItem> item = createItem(*location, track->getTitle());
            if (start > 0)
                item->setStart(start);
            item->setAlbum(track->getAlbum());
            item->setArtist(track->getPerformer());
            append(item);
            previous = item;
        }
    }
    if (getAlbum()->isEmpty())
        setAlbum(sharedValue(*getItems(), &IPlaylistItem::getAlbum));
    if (getArtist()->isEmpty())
        setArtist(sharedValue(*getItems(), &IPlaylistItem::getArtist));
}

bool CCuePlaylist::save(const IPlaylist* list, const zimra::IURI& target) {
    zimra::P<zimra::IURI> where = target.clone();
    if (!list || where->isEmpty() || list->getItems()->getCount() == 0)
        return false;
    auto sheet = zimra::create<cuesheet::CCueSheet>();
    sheet->setTitle(list->getAlbum());
    sheet->setPerformer(list->getArtist());
    zimra::P<zimra::CArray> items = list->getItems();
    zimra::P<cuesheet::CCueSheetFile> current;
    std::string currentPath;
    for (int32_t i = 0; i < items->getCount(); ++i) {
        const auto* item = zimra::cast<IPlaylistItem>(items->getConst(i));
        if (!item)
            continue;
        zimra::P<zimra::IURI> location = item->getLocation();
        if (isUnwritableLocation(location.get()))
            continue;
        const zimra::String pathText = textFromLocation(location.get());
        const std::string path = files::utf8(pathText);
        if (path.empty())
            continue;
        zimra::String title = item->getTitle();
        if (title->isEmpty())
            title = files::text(files::fallbackTitle(*location));
        auto track = zimra::create<cuesheet::CCueSheetTrack>(item->getAlbum(), item->getArtist());
        track->setTitle(title);
        track->setIndexSeconds(1, std::max(item->getStart(), 0.0));
        if (!current || path != currentPath) {
            current = zimra::create<cuesheet::CCueSheetFile>(pathText);
            currentPath = path;
            sheet->addFile(current);
        }
        current->addTrack(track);
    }
    return sheet->write(*where, false);
}

}  // namespace playlist
