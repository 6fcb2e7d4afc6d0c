// The state and behaviour every TagLib tag class shares: the URI copy, the memory manager, the open file,
// the eighteen fields through one pair of hooks, and cover pictures read from files.
#pragma once

#include <memory>

#include <taglib/tfile.h>

#include "filetag/IFileTag.h"
#include "zimra/CObject.h"

namespace filetag {

enum class Field {
    Title, Artist, Album, AlbumArtist, Track, Year, Genre, Comment, Disc, Compilation, Composer, Conductor,
    OriginalArtist, OriginalAlbum, OriginalYear, OriginalLyricist, Lyricist, Lyrics
};

class CTagBase : public zimra::CObject, public virtual ICoverArtFileTag {
public:
    explicit CTagBase(const zimra::IURI& uri);
    ~CTagBase() override;

    bool isOpen() const override { return file != nullptr; }
    void open() override;
    void close() override;
    zimra::P<zimra::IURI> getURI() const override { return uri; }
    bool save() override;
    void setMemoryManager(const zimra::P<zimra::IMemoryManager>& manager) override { memoryManager = manager; }
    void addCoverArtFromFile(const zimra::P<zimra::IURI>& picture, CoverArtType pictureType) override;
    int getSupportedFields() const override { return kAllFields; }

#define KILN_TAG_FIELD(Name, Field_)                                                                      \
    void set##Name(const zimra::String& text) override {                                                  \
        if (isOpen())                                                                                     \
            write(Field::Field_, text);                                                                   \
    }                                                                                                     \
    zimra::String get##Name() const override { return isOpen() ? read(Field::Field_) : zimra::String(""); }
    KILN_TAG_FIELD(Title, Title)
    KILN_TAG_FIELD(Artist, Artist)
    KILN_TAG_FIELD(Album, Album)
    KILN_TAG_FIELD(AlbumArtist, AlbumArtist)
    KILN_TAG_FIELD(Track, Track)
    KILN_TAG_FIELD(Year, Year)
    KILN_TAG_FIELD(Genre, Genre)
    KILN_TAG_FIELD(Comment, Comment)
    KILN_TAG_FIELD(Disc, Disc)
    KILN_TAG_FIELD(Composer, Composer)
    KILN_TAG_FIELD(Conductor, Conductor)
    KILN_TAG_FIELD(OriginalArtist, OriginalArtist)
    KILN_TAG_FIELD(OriginalAlbum, OriginalAlbum)
    KILN_TAG_FIELD(OriginalYear, OriginalYear)
    KILN_TAG_FIELD(OriginalLyricist, OriginalLyricist)
    KILN_TAG_FIELD(Lyricist, Lyricist)
    KILN_TAG_FIELD(Lyrics, Lyrics)
#undef KILN_TAG_FIELD
    void setCompilation(bool compilation) override {
        if (isOpen())
            write(Field::Compilation, zimra::String(compilation ? "1" : "0"));
    }
    bool isCompilation() const override;

protected:
    // Called only while open.
    virtual zimra::String read(Field field) const = 0;
    virtual void write(Field field, const zimra::String& text) = 0;
    virtual std::unique_ptr<TagLib::File> openFile(const std::string& fileName) = 0;
    virtual void forgetTags() {}
    virtual bool saveFile() { return file->save(); }

    zimra::P<zimra::IMemoryManager> memoryManager;
    zimra::P<zimra::IURI> uri;
    std::unique_ptr<TagLib::File> file;
};

// The compilation flag of a text: set unless empty, "0" or "false" in any case.
bool compilationFromText(const zimra::String& text);

}  // namespace filetag
