// One TRACK block of a CUE sheet: its index marks and its texts.
#pragma once

#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace playlist::cuesheet {

class ICueSheetTrack : public virtual zimra::IBase {
public:
    // INDEX 00 is set.
    virtual bool hasPregap() const = 0;
    // Never below 2: INDEX 00 and INDEX 01 always have an entry, possibly empty.
    virtual int getIndexCount() const = 0;
    // The time text of INDEX n ("mm:ss:ff"); empty when out of range.
    virtual zimra::String getIndex(int n) const = 0;
    // Grows the list as needed; negative n is ignored.
    virtual void setIndex(int n, const zimra::String& time) = 0;
    virtual double getIndexSeconds(int n) const = 0;
    virtual void setIndexSeconds(int n, double seconds) = 0;
    // INDEX 00 when set, else INDEX 01.
    virtual double getStartSeconds() const = 0;
    virtual void setStartSeconds(double seconds) = 0;
    virtual zimra::String getTitle() const = 0;
    virtual void setTitle(const zimra::String& text) = 0;
    virtual zimra::String getAlbum() const = 0;
    virtual void setAlbum(const zimra::String& text) = 0;
    virtual zimra::String getPerformer() const = 0;
    virtual void setPerformer(const zimra::String& text) = 0;
    virtual zimra::String getGenre() const = 0;
    virtual void setGenre(const zimra::String& text) = 0;
    virtual zimra::String getDate() const = 0;
    virtual void setDate(const zimra::String& text) = 0;
    virtual zimra::String getSongwriter() const = 0;
    virtual void setSongwriter(const zimra::String& text) = 0;
    // The texts always; the index marks only when asked.
    virtual zimra::P<ICueSheetTrack> clone(bool withIndexes) const = 0;
};

}  // namespace playlist::cuesheet
