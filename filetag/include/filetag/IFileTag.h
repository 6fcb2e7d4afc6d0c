// The tag of one audio file, its cover pictures, and one picture: the interfaces every format implements.
#pragma once

#include <taglib/tpropertymap.h>

#include "zimra/CMimeType.h"
#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace filetag {

// Bits of getSupportedFields: the first eight fields, cover art, and the ten further fields above them.
enum SupportedField : int {
    kTitle = 0x1, kArtist = 0x2, kAlbum = 0x4, kAlbumArtist = 0x8, kTrack = 0x10, kYear = 0x20, kGenre = 0x40,
    kComment = 0x80, kCoverArt = 0x100, kAllFields = 0xFFFFF
};

class IFileTag : public virtual zimra::IBase {
public:
    virtual bool isOpen() const = 0;
    virtual void open() = 0;
    // Discards changes not saved.
    virtual void close() = 0;
    virtual zimra::P<zimra::IURI> getURI() const = 0;
    // Writes the tags into the file; false when the file could not be written.
    virtual bool save() = 0;
    virtual TagLib::PropertyMap getProperties() = 0;
    // Replaces this tag's fields and pictures by those of the other tag.
    virtual void copyFrom(const zimra::P<IFileTag>& other) = 0;

    virtual void setTitle(const zimra::String& text) = 0;
    virtual zimra::String getTitle() const = 0;
    virtual void setArtist(const zimra::String& text) = 0;
    virtual zimra::String getArtist() const = 0;
    virtual void setAlbum(const zimra::String& text) = 0;
    virtual zimra::String getAlbum() const = 0;
    virtual void setAlbumArtist(const zimra::String& text) = 0;
    virtual zimra::String getAlbumArtist() const = 0;
    virtual void setTrack(const zimra::String& text) = 0;
    virtual zimra::String getTrack() const = 0;
    virtual void setYear(const zimra::String& text) = 0;
    virtual zimra::String getYear() const = 0;
    virtual void setGenre(const zimra::String& text) = 0;
    virtual zimra::String getGenre() const = 0;
    virtual void setComment(const zimra::String& text) = 0;
    virtual zimra::String getComment() const = 0;
    virtual void setDisc(const zimra::String& text) = 0;
    virtual zimra::String getDisc() const = 0;
    virtual void setCompilation(bool compilation) = 0;
    virtual bool isCompilation() const = 0;
    virtual void setComposer(const zimra::String& text) = 0;
    virtual zimra::String getComposer() const = 0;
    virtual void setConductor(const zimra::String& text) = 0;
    virtual zimra::String getConductor() const = 0;
    virtual void setOriginalArtist(const zimra::String& text) = 0;
    virtual zimra::String getOriginalArtist() const = 0;
    virtual void setOriginalAlbum(const zimra::String& text) = 0;
    virtual zimra::String getOriginalAlbum() const = 0;
    virtual void setOriginalYear(const zimra::String& text) = 0;
    virtual zimra::String getOriginalYear() const = 0;
    virtual void setOriginalLyricist(const zimra::String& text) = 0;
    virtual zimra::String getOriginalLyricist() const = 0;
    virtual void setLyricist(const zimra::String& text) = 0;
    virtual zimra::String getLyricist() const = 0;
    virtual void setLyrics(const zimra::String& text) = 0;
    virtual zimra::String getLyrics() const = 0;
    virtual int getSupportedFields() const = 0;
};

// Picture types: 0 front cover, 1 back cover, 2 other, then the ID3v2 picture types 1, 2 and 5 to 20.
using CoverArtType = int;

class ICoverArt : public virtual zimra::IBase {
public:
    // Reading the picture repaired its MIME type or its data.
    virtual bool isModified() const = 0;
    virtual zimra::P<zimra::CMimeType> getMimeType() const = 0;
    virtual void setMimeType(const zimra::CMimeType& type) = 0;
    virtual CoverArtType getType() const = 0;
    virtual void setType(CoverArtType type) = 0;
    // Null when the picture has no bytes.
    virtual zimra::P<zimra::IMemoryBlock> getData() = 0;
    virtual void setData(const zimra::P<zimra::IMemoryBlock>& data) = 0;
    virtual int64_t getDataSize() const = 0;
};

class ICoverArtFileTag : public virtual IFileTag {
public:
    virtual void setMemoryManager(const zimra::P<zimra::IMemoryManager>& manager) = 0;
    virtual int getCoverArtCount() const = 0;
    // Null outside 0 to count - 1.
    virtual zimra::P<ICoverArt> getCoverArt(int index) = 0;
    virtual void addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                             CoverArtType pictureType) = 0;
    virtual void addCoverArtFromFile(const zimra::P<zimra::IURI>& file, CoverArtType pictureType) = 0;
    virtual void removeCoverArt(int index) = 0;
    virtual void removeAllCoverArts() = 0;
};

}  // namespace filetag
