// A project that writes an existing disc-image file (ISO, CUE/BIN or the engine's own ".crvdisc").
#pragma once

#include "vexa/IProject.h"
#include "vexa/IReadStream.h"

namespace vexa {

struct IDiscImageProject : virtual IProject {
    // False (with the reason as the last error) when the file is not a disc image the engine reads.
    virtual bool setImagePath(IString* path) = 0;
    virtual IString* getImagePath() = 0;
    // The disc type the image was made for, -1 when it does not say.
    virtual std::int32_t getImageDiscType() = 0;
    // The image's blocks from block 0.
    virtual IReadStream* openImage() = 0;

protected:
    virtual ~IDiscImageProject() = default;
};

}  // namespace vexa
