// An ordered list of playlist entries with the playlist's own album and artist.
#pragma once

#include "playlist/IPlaylistItem.h"
#include "zimra/CArray.h"

namespace playlist {

class IPlaylist : public virtual zimra::IBase {
public:
    // 0: entries keep location, title and duration only; 3: artist and album too.
    virtual int getContentFlags() const = 0;
    virtual zimra::String getAlbum() const = 0;
    virtual void setAlbum(const zimra::String& album) = 0;
    virtual zimra::String getArtist() const = 0;
    virtual void setArtist(const zimra::String& artist) = 0;
    // Reads the playlist file at the URI and appends its entries.
    virtual void load(const zimra::IURI& uri) = 0;
    // The entry list itself (IPlaylistItem objects), shared.
    virtual zimra::P<zimra::CArray> getItems() const = 0;
    // Ignores a null item and one without a usable location.
    virtual void addItem(const zimra::P<IPlaylistItem>& item) = 0;
    // Inserts before an existing position only; anything else is ignored.
    virtual void insertItem(int index, const zimra::P<IPlaylistItem>& item) = 0;
};

}  // namespace playlist
