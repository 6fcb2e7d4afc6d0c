// An ISO 9660 volume: options, loose files and El Torito settings (interface id 34).
#pragma once

#include "vexa/IBootEntry.h"
#include "vexa/IVolume.h"

namespace vexa {

struct IISOVolume : virtual IVolume {
    virtual bool setOptions(std::uint32_t options) = 0;
    virtual std::uint32_t options() = 0;
    virtual bool hasJolietTree() = 0;
    // A file with a fixed block and no directory.
    virtual IFile* createLooseFile(IString* name, std::int32_t block, IReadStream* stream) = 0;
    virtual IEnum* enumerateLooseFiles() = 0;
    virtual void removeLooseFile(INode* file) = 0;
    virtual bool setBootEntry(IBootEntry* entry) = 0;
    virtual bool setBootImage(IReadStream* image) = 0;
    virtual IBootEntry* bootEntry() = 0;
    virtual IReadStream* bootImage() = 0;
    virtual bool isBootable() = 0;
};

}  // namespace vexa
