// One FILE block of a CUE sheet: the audio file and its tracks.
#pragma once

#include "playlist/cuesheet/ICueSheetTrack.h"
#include "zimra/IURI.h"

namespace playlist::cuesheet {

class ICueSheetFile : public virtual zimra::IBase {
public:
    // A null track is ignored.
    virtual void addTrack(const zimra::P<ICueSheetTrack>& track) = 0;
    virtual zimra::P<ICueSheetTrack> appendNewTrack() = 0;
    virtual void setTrack(int i, const zimra::P<ICueSheetTrack>& track) = 0;
    virtual int getTrackCount() const = 0;
    // Null when out of range.
    virtual zimra::P<ICueSheetTrack> getTrack(int i) const = 0;
    virtual zimra::P<zimra::IURI> getURI() const = 0;
    virtual void setURI(const zimra::IURI& uri) = 0;
    virtual zimra::String getDiscId() const = 0;
    virtual void setDiscId(const zimra::String& text) = 0;
    virtual zimra::String getCatalog() const = 0;
    virtual void setCatalog(const zimra::String& text) = 0;
    virtual zimra::String getCdTextFile() const = 0;
    virtual void setCdTextFile(const zimra::String& text) = 0;
};

}  // namespace playlist::cuesheet
