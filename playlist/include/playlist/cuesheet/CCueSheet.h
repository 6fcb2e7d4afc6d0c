// A CUE sheet: disc texts and FILE blocks; read leniently, written whole or not at all.
#pragma once

#include "playlist/cuesheet/CCueSheetFile.h"
#include "playlist/cuesheet/CCueSheetTrack.h"

namespace playlist::cuesheet {

class CCueSheet : public zimra::CObject {
public:
    CCueSheet();
    // Reads the sheet; splitIndexes makes every INDEX mark from 02 on a track of its own. Lines that
    // cannot be used are logged as warnings ("CCueSheet") and skipped; an unreadable file throws.
    CCueSheet(const zimra::IURI& location, bool splitIndexes);

    int getFileCount() const { return files->getCount(); }
    zimra::P<ICueSheetFile> getFile(int i) const;
    void addFile(const zimra::P<ICueSheetFile>& file);
    zimra::String getTitle() const { return title; }
    void setTitle(const zimra::String& text) { title = text; }
    zimra::String getPerformer() const { return performer; }
    void setPerformer(const zimra::String& text) { performer = text; }
    zimra::String getSongwriter() const { return songwriter; }
    void setSongwriter(const zimra::String& text) { songwriter = text; }
    zimra::P<zimra::IURI> getLocation() const { return location; }

    // UTF-8 with byte-order mark, CR LF line ends, tracks numbered across all blocks. False, leaving the
    // target untouched, when there is no file or some block or track cannot be written.
    bool write(const zimra::IURI& target, bool relative);

private:
    void read(bool splitIndexes);

    zimra::P<zimra::IURI> location;
    zimra::String title;
    zimra::String performer;
    zimra::String songwriter;
    zimra::P<zimra::CArray> files;
};

}  // namespace playlist::cuesheet
