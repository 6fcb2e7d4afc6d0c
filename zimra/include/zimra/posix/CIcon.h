// An icon of this system: a picture file, or pixels carried in the object.
#pragma once

#include <cstdint>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IIcon.h"

namespace zimra::posix {

class CIcon : public CObject, public virtual IIcon {
public:
    // A picture file chosen for the size.
    CIcon(P<IURI> file, int32_t width, int32_t height);
    // Pixels of 4 bytes each, top row first.
    CIcon(int32_t width, int32_t height, std::vector<uint8_t> pixels);

    int32_t getWidth() override { return width; }
    int32_t getHeight() override { return height; }
    P<IURI> getFileURI() override { return file; }
    const std::vector<uint8_t>& getPixels() override { return pixels; }

private:
    P<IURI> file;
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

}  // namespace zimra::posix
