// The tags of FLAC, Ogg Vorbis, Opus, MP4 and APE files: fields through TagLib's property keys; pictures as
// FLAC picture blocks (FLAC, Vorbis, Opus) or MP4 cover items; APE files keep no pictures here.
#pragma once

#include <vector>

#include "filetag/CTagBase.h"
#include "filetag/TagFunctions.h"

namespace filetag {

// One picture as the format stores it, copied out of the file.
struct SPicture {
    TagLib::ByteVector data;
    TagLib::String mimeType;
    int libraryType = 3;
};

// A copy of one picture: changing it leaves the file's picture as it is.
class CPictureCopy : public zimra::CObject, public virtual ICoverArt {
public:
    CPictureCopy(const SPicture& picture, const zimra::P<zimra::IMemoryManager>& manager);
    bool isModified() const override { return mimeReplaced; }
    zimra::P<zimra::CMimeType> getMimeType() const override;
    void setMimeType(const zimra::CMimeType& type) override;
    CoverArtType getType() const override { return fromLibraryPictureType(picture.libraryType); }
    void setType(CoverArtType type) override { picture.libraryType = toLibraryPictureType(type); }
    zimra::P<zimra::IMemoryBlock> getData() override;
    void setData(const zimra::P<zimra::IMemoryBlock>& data) override;
    int64_t getDataSize() const override { return picture.data.size(); }

private:
    SPicture picture;
    zimra::P<zimra::IMemoryManager> memoryManager;
    bool mimeReplaced = false;
};

class CPropertyFileTag : public CTagBase {
public:
    enum class Kind { Flac, OggFlac, Vorbis, Opus, Mp4, Ape };
    CPropertyFileTag(const zimra::IURI& uri, Kind kind) : CTagBase(uri), kind(kind) {}
    ~CPropertyFileTag() override { close(); }

    TagLib::PropertyMap getProperties() override;
    void copyFrom(const zimra::P<IFileTag>& other) override;
    int getCoverArtCount() const override { return isOpen() ? static_cast<int>(pictures().size()) : 0; }
    zimra::P<ICoverArt> getCoverArt(int index) override;
    void addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                     CoverArtType pictureType) override;
    void removeCoverArt(int index) override;
    void removeAllCoverArts() override;
    int getSupportedFields() const override;
    // The file is one TagLib reads as this format.
    bool isValid() const { return file && file->isValid(); }

protected:
    zimra::String read(Field field) const override;
    void write(Field field, const zimra::String& text) override;
    std::unique_ptr<TagLib::File> openFile(const std::string& fileName) override;

private:
    std::vector<SPicture> pictures() const;
    void storePictures(const std::vector<SPicture>& list);

    Kind kind;
};

namespace flactag {
class CFLACTag : public CPropertyFileTag {
public:
    explicit CFLACTag(const zimra::IURI& uri) : CPropertyFileTag(uri, Kind::Flac) {}

protected:
    CFLACTag(const zimra::IURI& uri, Kind kind) : CPropertyFileTag(uri, kind) {}
};
// FLAC in an Ogg container (".oga").
class COggFLACTag : public CFLACTag {
public:
    explicit COggFLACTag(const zimra::IURI& uri) : CFLACTag(uri, Kind::OggFlac) {}
};
}  // namespace flactag
namespace oggtag {
class COGGTag : public CPropertyFileTag {
public:
    explicit COGGTag(const zimra::IURI& uri) : CPropertyFileTag(uri, Kind::Vorbis) {}
};
}  // namespace oggtag
namespace opustag {
class COPUSTag : public CPropertyFileTag {
public:
    explicit COPUSTag(const zimra::IURI& uri) : CPropertyFileTag(uri, Kind::Opus) {}
};
}  // namespace opustag
namespace mp4tag {
class CMP4Tag : public CPropertyFileTag {
public:
    explicit CMP4Tag(const zimra::IURI& uri) : CPropertyFileTag(uri, Kind::Mp4) {}
};
}  // namespace mp4tag
namespace apetag {
class CAPETag : public CPropertyFileTag {
public:
    explicit CAPETag(const zimra::IURI& uri) : CPropertyFileTag(uri, Kind::Ape) {}
};
}  // namespace apetag

}  // namespace filetag
