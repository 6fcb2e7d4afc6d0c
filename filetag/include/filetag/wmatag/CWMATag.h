// WMA and ASF tags: the standard fields and "WM/" attributes; pictures are "WM/Picture" attributes.
#pragma once

#include <taglib/asffile.h>
#include <taglib/asfpicture.h>
#include <taglib/asftag.h>

#include "filetag/CTagBase.h"
#include "filetag/TagFunctions.h"

namespace filetag::wmatag {

const KeyTable& wmaAttributeTable();

// A copy of one picture: changing it leaves the tag's attribute as it is.
class CCoverArt : public zimra::CObject, public virtual ICoverArt {
public:
    CCoverArt(const TagLib::ASF::Picture& picture, const zimra::P<zimra::IMemoryManager>& manager);
    bool isModified() const override { return mimeReplaced; }
    zimra::P<zimra::CMimeType> getMimeType() const override;
    void setMimeType(const zimra::CMimeType& type) override;
    CoverArtType getType() const override;
    void setType(CoverArtType type) override;
    zimra::P<zimra::IMemoryBlock> getData() override;
    void setData(const zimra::P<zimra::IMemoryBlock>& data) override;
    int64_t getDataSize() const override { return picture.picture().size(); }

private:
    TagLib::ASF::Picture picture;
    zimra::P<zimra::IMemoryManager> memoryManager;
    bool mimeReplaced = false;
};

class CWMATag : public CTagBase {
public:
    explicit CWMATag(const zimra::IURI& uri) : CTagBase(uri) {}
    ~CWMATag() override { close(); }

    TagLib::PropertyMap getProperties() override;
    void copyFrom(const zimra::P<IFileTag>& other) override;
    int getCoverArtCount() const override;
    zimra::P<ICoverArt> getCoverArt(int index) override;
    void addCoverArt(const zimra::P<zimra::IMemoryBlock>& data, const zimra::CMimeType& type,
                     CoverArtType pictureType) override;
    void removeCoverArt(int index) override;
    void removeAllCoverArts() override;

protected:
    zimra::String read(Field field) const override;
    void write(Field field, const zimra::String& text) override;
    std::unique_ptr<TagLib::File> openFile(const std::string& fileName) override;

private:
    TagLib::ASF::Tag* asf() const { return file ? static_cast<TagLib::ASF::File&>(*file).tag() : nullptr; }
};

}  // namespace filetag::wmatag
