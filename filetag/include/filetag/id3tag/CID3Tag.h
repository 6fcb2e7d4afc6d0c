// MP3 tags: ID3v2 (written as version 2.3) with the ID3v1 tag kept in step; pictures are APIC frames.
#pragma once

#include <taglib/attachedpictureframe.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include "filetag/CTagBase.h"
#include "filetag/TagFunctions.h"

namespace filetag::id3tag {

// The ID3v2 frames TagLib maps to no property key.
const KeyTable& id3KeyTable();
TagLib::String getFrameText(const TagLib::ID3v2::Tag* tag, const std::string& id, const TagLib::String& fallback);
// Replaces every frame of the identifier by one holding the text; an empty text removes them.
void setFrameText(TagLib::ID3v2::Tag* tag, const std::string& id, const TagLib::String& text);
std::string frameIdForKey(const std::string& key);
// The frame pictures of an ID3v2 tag, shared by the MP3 and WAV tags.
int pictureCount(const TagLib::ID3v2::Tag* tag);
zimra::P<ICoverArt> pictureAt(TagLib::ID3v2::Tag* tag, int index, const zimra::P<zimra::IMemoryManager>& manager);
void addPicture(TagLib::ID3v2::Tag* tag, const zimra::IMemoryBlock* data, const zimra::CMimeType& type, CoverArtType kind);
void removePicture(TagLib::ID3v2::Tag* tag, int index);
void removePictures(TagLib::ID3v2::Tag* tag);
TagLib::PropertyMap id3Properties(TagLib::ID3v2::Tag* tag);
void copyIntoId3(TagLib::ID3v2::Tag* tag, const TagLib::PropertyMap& properties);

class CCoverArt : public zimra::CObject, public virtual ICoverArt {
public:
    CCoverArt(TagLib::ID3v2::AttachedPictureFrame* frame, const zimra::P<zimra::IMemoryManager>& manager);
    bool isModified() const override { return mimeReplaced || dataRepaired; }
    zimra::P<zimra::CMimeType> getMimeType() const override;
    void setMimeType(const zimra::CMimeType& type) override;
    CoverArtType getType() const override;
    void setType(CoverArtType type) override;
    zimra::P<zimra::IMemoryBlock> getData() override;
    void setData(const zimra::P<zimra::IMemoryBlock>& data) override;
    int64_t getDataSize() const override { return frame->picture().size(); }

private:
    TagLib::ID3v2::AttachedPictureFrame* frame;
    zimra::P<zimra::IMemoryManager> memoryManager;
    bool mimeReplaced = false;
    bool dataRepaired = false;
};

class CID3Tag : public CTagBase {
public:
    explicit CID3Tag(const zimra::IURI& uri) : CTagBase(uri) {}
    ~CID3Tag() override { close(); }

    TagLib::PropertyMap getProperties() override;
    void copyFrom(const zimra::P<IFileTag>& other) override;
    int getCoverArtCount() const override { return pictureCount(id3v2); }
    zimra::P<ICoverArt> getCoverArt(int index) override { return pictureAt(id3v2, index, memoryManager); }
    void addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                     CoverArtType pictureType) override {
        addPicture(id3v2, data.get(), type, pictureType);
    }
    void removeCoverArt(int index) override { removePicture(id3v2, index); }
    void removeAllCoverArts() override { removePictures(id3v2); }

protected:
    zimra::String read(Field field) const override;
    void write(Field field, const zimra::String& text) override;
    std::unique_ptr<TagLib::File> openFile(const std::string& fileName) override;
    void forgetTags() override { id3v1 = nullptr, id3v2 = nullptr; }
    bool saveFile() override;

private:
    TagLib::MPEG::File& mpeg() const { return static_cast<TagLib::MPEG::File&>(*file); }
    TagLib::ID3v2::Tag* ensureId3v2();

    TagLib::ID3v1::Tag* id3v1 = nullptr;
    TagLib::ID3v2::Tag* id3v2 = nullptr;
};

// The frame of each field that lives in ID3v2 frames of its own.
const char* frameOf(Field field);

}  // namespace filetag::id3tag
