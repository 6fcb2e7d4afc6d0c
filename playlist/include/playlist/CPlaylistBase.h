// The entry list and playlist fields every format shares; also the empty playlist the factory hands out.
#pragma once

#include "playlist/IPlaylist.h"
#include "zimra/CObject.h"

namespace playlist {

class CPlaylistBase : public zimra::CObject, public virtual IPlaylist {
public:
    explicit CPlaylistBase(int contentFlags);
    ~CPlaylistBase() override;

    int getContentFlags() const override { return contentFlags; }
    zimra::String getAlbum() const override { return album; }
    void setAlbum(const zimra::String& text) override { album = text; }
    zimra::String getArtist() const override { return artist; }
    void setArtist(const zimra::String& text) override { artist = text; }
    // CMethodNotImplementedError: a playlist made empty has no file format.
    void load(const zimra::IURI& uri) override;
    zimra::P<zimra::CArray> getItems() const override { return items; }
    void addItem(const zimra::P<IPlaylistItem>& item) override;
    void insertItem(int index, const zimra::P<IPlaylistItem>& item) override;

protected:
    // Readers append their entries unchecked: they always have a location.
    void append(const zimra::P<IPlaylistItem>& item);

private:
    int contentFlags;
    zimra::String album;
    zimra::String artist;
    zimra::P<zimra::CArray> items;
};

}  // namespace playlist
