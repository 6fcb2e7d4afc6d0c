// One playlist entry: a location with optional title, artist, album, start offset and duration.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace playlist {

class IPlaylistItem : public virtual zimra::IBase {
public:
    virtual zimra::String getTitle() const = 0;
    virtual void setTitle(const zimra::String& title) = 0;
    // The stored location itself (may be null), not a copy.
    virtual zimra::P<zimra::IURI> getLocation() const = 0;
    // Stores a clone of the location.
    virtual void setLocation(const zimra::IURI* location) = 0;
    // Seconds from the beginning of the location's file.
    virtual double getStart() const = 0;
    virtual void setStart(double seconds) = 0;
    // Seconds; -1.0 when unknown.
    virtual double getDuration() const = 0;
    virtual void setDuration(double seconds) = 0;
    virtual zimra::String getAlbum() const = 0;
    virtual void setAlbum(const zimra::String& album) = 0;
    virtual zimra::String getArtist() const = 0;
    virtual void setArtist(const zimra::String& artist) = 0;
};

}  // namespace playlist
