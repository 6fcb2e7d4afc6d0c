// The process-wide tag factory: the opened tag object of a file, chosen by its extension.
#pragma once

#include "filetag/IFileTag.h"
#include "zimra/CObject.h"

namespace filetag {

// The tag of files without tag support: holds nothing, writes nothing.
class CEmptyFileTag : public zimra::CObject, public virtual IFileTag {
public:
    bool isOpen() const override { return opened; }
    void open() override { opened = true; }
    void close() override { opened = false; }
    zimra::P<zimra::IURI> getURI() const override { return nullptr; }
    bool save() override { return true; }
    TagLib::PropertyMap getProperties() override { return {}; }
    void copyFrom(const zimra::P<IFileTag>&) override {}
#define KILN_EMPTY_FIELD(Name)                                    \
    void set##Name(const zimra::String&) override {}             \
    zimra::String get##Name() const override { return zimra::String(""); }
    KILN_EMPTY_FIELD(Title)
    KILN_EMPTY_FIELD(Artist)
    KILN_EMPTY_FIELD(Album)
    KILN_EMPTY_FIELD(AlbumArtist)
    KILN_EMPTY_FIELD(Track)
    KILN_EMPTY_FIELD(Year)
    KILN_EMPTY_FIELD(Genre)
    KILN_EMPTY_FIELD(Comment)
    KILN_EMPTY_FIELD(Disc)
    KILN_EMPTY_FIELD(Composer)
    KILN_EMPTY_FIELD(Conductor)
    KILN_EMPTY_FIELD(OriginalArtist)
    KILN_EMPTY_FIELD(OriginalAlbum)
    KILN_EMPTY_FIELD(OriginalYear)
    KILN_EMPTY_FIELD(OriginalLyricist)
    KILN_EMPTY_FIELD(Lyricist)
    KILN_EMPTY_FIELD(Lyrics)
#undef KILN_EMPTY_FIELD
    void setCompilation(bool) override {}
    bool isCompilation() const override { return false; }
    int getSupportedFields() const override { return 0xFF; }

private:
    bool opened = false;
};

class CFileTagFactory : public zimra::CObject {
public:
    // emptyTags: files without tag support get an empty tag instead of null; suffix: an extension ending
    // (".part", say) cut off before the extension is looked at.
    explicit CFileTagFactory(bool emptyTags = false, const zimra::String& suffix = zimra::String(""));
    static zimra::P<CFileTagFactory> getInstance();

    // The opened tag of the file, or null when its extension has no tag class.
    zimra::P<IFileTag> createFileTag(const zimra::P<zimra::IURI>& uri) const;
    bool isSupported(const zimra::P<zimra::IURI>& uri) const;

private:
    std::string extensionOf(const zimra::IURI& uri) const;

    bool emptyTags;
    zimra::String suffix;
};

}  // namespace filetag
