// The playlist entry of every format.
#include "playlist/CPlaylistItem.h"

namespace playlist {

CPlaylistItem::CPlaylistItem(const zimra::IURI* uri, const zimra::String& text, double seconds)
    : location(uri ? uri->clone() : nullptr), title(text), duration(seconds) {}

void CPlaylistItem::setLocation(const zimra::IURI* uri) {
    location = uri ? uri->clone() : nullptr;
}

}  // namespace playlist
