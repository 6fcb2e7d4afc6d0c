// The CUE sheet track, and the time texts of index marks (75 frames a second).
#pragma once

#include <string>
#include <vector>

#include "playlist/cuesheet/ICueSheetTrack.h"
#include "zimra/CObject.h"

namespace playlist::cuesheet {

// "mm:ss:ff" in seconds; -1.0 for an empty text or one without exactly three parts. A part that is no
// number counts as 0.
double msfToSeconds(const zimra::String& time);
// Seconds as "mm:ss:ff" with frames rounded; empty for a negative time.
zimra::String secondsToMsf(double seconds);

class CCueSheetTrack : public zimra::CObject, public virtual ICueSheetTrack {
public:
    explicit CCueSheetTrack(const zimra::String& album = zimra::String(""),
                            const zimra::String& performer = zimra::String(""));

    bool hasPregap() const override;
    int getIndexCount() const override { return static_cast<int>(indexes.size()); }
    zimra::String getIndex(int n) const override;
    void setIndex(int n, const zimra::String& time) override;
    double getIndexSeconds(int n) const override;
    void setIndexSeconds(int n, double seconds) override;
    double getStartSeconds() const override;
    void setStartSeconds(double seconds) override { setIndexSeconds(1, seconds); }
    zimra::String getTitle() const override { return title; }
    void setTitle(const zimra::String& text) override { title = text; }
    zimra::String getAlbum() const override { return album; }
    void setAlbum(const zimra::String& text) override { album = text; }
    zimra::String getPerformer() const override { return performer; }
    void setPerformer(const zimra::String& text) override { performer = text; }
    zimra::String getGenre() const override { return genre; }
    void setGenre(const zimra::String& text) override { genre = text; }
    zimra::String getDate() const override { return date; }
    void setDate(const zimra::String& text) override { date = text; }
    zimra::String getSongwriter() const override { return songwriter; }
    void setSongwriter(const zimra::String& text) override { songwriter = text; }
    zimra::P<ICueSheetTrack> clone(bool withIndexes) const override;

    // Appends the track's lines (UTF-8, without line ends); false, writing nothing, when the track has no
    // title or no INDEX 01 time.
    virtual bool write(std::vector<std::string>& lines, int trackNumber, bool withCdText) const;

private:
    std::vector<zimra::String> indexes;
    zimra::String title;
    zimra::String album;
    zimra::String performer;
    zimra::String genre;
    zimra::String date;
    zimra::String songwriter;
};

}  // namespace playlist::cuesheet
