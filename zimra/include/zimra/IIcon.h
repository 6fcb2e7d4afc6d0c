// An icon as the icon factory hands it out.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/IBase.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra {

// Either a picture file the windowing layer loads, or pixels carried in the icon itself.
class IIcon : public virtual IBase {
public:
    // In pixels; a file icon gives the size it was chosen for.
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    // The "file" URI of the picture, or null for an icon made of pixels.
    virtual P<IURI> getFileURI() = 0;
    // Width x height pixels of 4 bytes (blue, green, red, alpha), rows from top to bottom; empty for a file
    // icon.
    virtual const std::vector<uint8_t>& getPixels() = 0;
};

}  // namespace zimra
