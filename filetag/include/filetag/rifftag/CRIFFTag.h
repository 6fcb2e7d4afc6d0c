// WAV tags: the RIFF INFO chunk and the ID3v2 chunk kept together; pictures are ID3v2 APIC frames.
#pragma once

#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include "filetag/id3tag/CID3Tag.h"

namespace filetag::rifftag {

class CRIFFTag : public CTagBase {
public:
    explicit CRIFFTag(const zimra::IURI& uri) : CTagBase(uri) {}
    ~CRIFFTag() override { close(); }

    TagLib::PropertyMap getProperties() override;
    void copyFrom(const zimra::P<IFileTag>& other) override;
    int getCoverArtCount() const override { return id3tag::pictureCount(id3v2); }
    zimra::P<ICoverArt> getCoverArt(int index) override { return id3tag::pictureAt(id3v2, index, memoryManager); }
    void addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                     CoverArtType pictureType) override {
        id3tag::addPicture(id3v2, data.get(), type, pictureType);
    }
    void removeCoverArt(int index) override { id3tag::removePicture(id3v2, index); }
    void removeAllCoverArts() override { id3tag::removePictures(id3v2); }

protected:
    zimra::String read(Field field) const override;
    void write(Field field, const zimra::String& text) override;
    std::unique_ptr<TagLib::File> openFile(const std::string& fileName) override;
    void forgetTags() override { info = nullptr, id3v2 = nullptr; }
    bool saveFile() override;

private:
    TagLib::RIFF::Info::Tag* info = nullptr;
    TagLib::ID3v2::Tag* id3v2 = nullptr;
};

}  // namespace filetag::rifftag
