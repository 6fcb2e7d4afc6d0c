// The entry list and playlist fields every format shares.
#include "playlist/CPlaylistBase.h"

#include "zimra/CMethodNotImplementedError.h"
#include "zimra/Create.h"

namespace playlist {

namespace {

bool usable(const zimra::P<IPlaylistItem>& item) {
    if (!item)
        return false;
    zimra::P<zimra::IURI> location = item->getLocation();
    return location && !location->isEmpty();
}

}  // namespace

// The framework's arrays grow by a fixed step: a small one would copy a long playlist over and over.
CPlaylistBase::CPlaylistBase(int flags) : contentFlags(flags), items(zimra::create<zimra::CArray>(1024)) {}

CPlaylistBase::~CPlaylistBase() {
    items->clear();
}

void CPlaylistBase::load(const zimra::IURI&) {
    throw zimra::CMethodNotImplementedError(zimra::String("Playlist base does not support any file action."));
}

void CPlaylistBase::addItem(const zimra::P<IPlaylistItem>& item) {
    if (usable(item))
        items->add(item);
}

void CPlaylistBase::insertItem(int index, const zimra::P<IPlaylistItem>& item) {
    if (index >= 0 && index < items->getCount() && usable(item))
        items->insert(index, item);
}

void CPlaylistBase::append(const zimra::P<IPlaylistItem>& item) {
    items->add(item);
}

}  // namespace playlist
