// The CUE sheet's FILE block.
#pragma once

#include <string>
#include <vector>

#include "playlist/cuesheet/ICueSheetFile.h"
#include "zimra/CArray.h"
#include "zimra/CObject.h"

namespace playlist::cuesheet {

class CCueSheet;

class CCueSheetFile : public zimra::CObject, public virtual ICueSheetFile {
public:
    explicit CCueSheetFile(const zimra::IURI& location);
    // The path service makes the location.
    explicit CCueSheetFile(const zimra::String& path);

    void addTrack(const zimra::P<ICueSheetTrack>& track) override;
    zimra::P<ICueSheetTrack> appendNewTrack() override;
    void setTrack(int i, const zimra::P<ICueSheetTrack>& track) override;
    int getTrackCount() const override { return tracks->getCount(); }
    zimra::P<ICueSheetTrack> getTrack(int i) const override;
    zimra::P<zimra::IURI> getURI() const override { return location; }
    void setURI(const zimra::IURI& uri) override { location = uri.clone(); }
    zimra::String getDiscId() const override { return discId; }
    void setDiscId(const zimra::String& text) override { discId = text; }
    zimra::String getCatalog() const override { return catalog; }
    void setCatalog(const zimra::String& text) override { catalog = text; }
    zimra::String getCdTextFile() const override { return cdTextFile; }
    void setCdTextFile(const zimra::String& text) override { cdTextFile = text; }

    // Appends the FILE line and the tracks, numbered on from the counter; false at the first track that
    // cannot be written, or when the block has no tracks or its path cannot be one line.
    virtual bool writeFile(std::vector<std::string>& lines, int& counter, const zimra::IURI* base,
                           bool relative) const;
    // The disc lines of the sheet, taken from this block where the sheet leaves them empty.
    virtual void writeHeader(std::vector<std::string>& lines, const CCueSheet* sheet) const;

private:
    zimra::P<zimra::CArray> tracks;
    zimra::P<zimra::IURI> location;
    zimra::String discId;
    zimra::String catalog;
    zimra::String cdTextFile;
};

}  // namespace playlist::cuesheet
