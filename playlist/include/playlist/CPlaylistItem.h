// The playlist entry of every format.
#pragma once

#include "playlist/IPlaylistItem.h"
#include "zimra/CObject.h"

namespace playlist {

class CPlaylistItem : public zimra::CObject, public virtual IPlaylistItem {
public:
    CPlaylistItem(const zimra::IURI* location, const zimra::String& title, double duration = -1.0);

    zimra::String getTitle() const override { return title; }
    void setTitle(const zimra::String& text) override { title = text; }
    zimra::P<zimra::IURI> getLocation() const override { return location; }
    void setLocation(const zimra::IURI* uri) override;
    double getStart() const override { return start; }
    void setStart(double seconds) override { start = seconds; }
    double getDuration() const override { return duration; }
    void setDuration(double seconds) override { duration = seconds; }
    zimra::String getAlbum() const override { return album; }
    void setAlbum(const zimra::String& text) override { album = text; }
    zimra::String getArtist() const override { return artist; }
    void setArtist(const zimra::String& text) override { artist = text; }

private:
    zimra::P<zimra::IURI> location;
    zimra::String title;
    double start = 0.0;
    double duration;
    zimra::String album;
    zimra::String artist;
};

}  // namespace playlist
