// Project files and disc-image files (interface id 110) and their formats (id 70).
#pragma once

#include "vexa/IDiscImageCreator.h"
#include "vexa/IProject.h"

namespace vexa {

// Format names the serializer knows.
namespace formatname {
inline constexpr const char* CueBin = "fileformat.discimage.cuebin";
inline constexpr const char* Vexa = "fileformat.discimage.vexa";
inline constexpr const char* Iso = "fileformat.discimage.iso";
inline constexpr const char* Project = "fileformat.project.vexa";
}  // namespace formatname

struct IFileFormat : virtual IInterface {
    // The display name ("ISO", "CUE/BIN", "CRVDISC").
    virtual IString* getName() = 0;
    // The engine name (formatname).
    virtual IString* getId() = 0;
    // The extensions with their points, separated by ";" (".cue;.bin").
    virtual IString* getExtensions() = 0;

protected:
    virtual ~IFileFormat() = default;
};

struct IMultiURLSerializer : virtual IInterface {
    // The format of that engine name with a reference, or null.
    virtual IFileFormat* getFileFormat(IString* name) = 0;
    // Project files (".crvprj"): false on failure, with the reason reported as a message.
    virtual bool saveProject(IProject* project, IString* path) = 0;
    virtual IProject* loadProject(IString* path) = 0;
    // Writes the image of a creator's project to a file in the format; progress kind 25.
    virtual bool saveDiscImage(IDiscImageCreator* creator, IString* path, IFileFormat* format) = 0;
    // The blocks of a disc-image file of any of the formats, or null.
    virtual IReadStream* openDiscImage(IString* path, std::int32_t* discType) = 0;

protected:
    virtual ~IMultiURLSerializer() = default;
};

}  // namespace vexa
