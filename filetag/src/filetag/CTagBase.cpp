// The state and behaviour every TagLib tag class shares.
#include "filetag/CTagBase.h"

#include <sys/stat.h>

#include "filetag/TagFunctions.h"
#include "zimra/IString.h"

namespace filetag {

bool compilationFromText(const zimra::String& text) {
    std::string upper = toTagString(text).upper().to8Bit(true);
    return !upper.empty() && upper != "0" && upper != "FALSE";
}

CTagBase::CTagBase(const zimra::IURI& location) : uri(location.clone()) {}

CTagBase::~CTagBase() = default;

void CTagBase::open() {
    if (isOpen())
        return;
    file = openFile(toFileName(*uri));
}

void CTagBase::close() {
    forgetTags();
    file.reset();
}

bool CTagBase::save() {
    if (!isOpen() || !file->isValid() || file->readOnly())
        return false;
    return saveFile();
}

bool CTagBase::isCompilation() const {
    return isOpen() && compilationFromText(read(Field::Compilation));
}

void CTagBase::addCoverArtFromFile(const zimra::P<zimra::IURI>& picture, CoverArtType pictureType) {
    if (!picture)
        return;
    zimra::P<zimra::IMemoryBlock> data = readFileToMemoryBlock(*picture, memoryManager);
    std::string extension = lowerAscii(toTagString(picture->getExtension()).to8Bit(true));
    const zimra::CMimeType type{zimra::String(extension.c_str())};
    if (data)
        addCoverArt(data, type, pictureType);
}

}  // namespace filetag
