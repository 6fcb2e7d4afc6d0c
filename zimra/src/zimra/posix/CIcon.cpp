// An icon of this system: a picture file, or pixels carried in the object.
#include "zimra/posix/CIcon.h"

namespace zimra::posix {

CIcon::CIcon(P<IURI> file, int32_t width, int32_t height) : file(std::move(file)), width(width), height(height) {}

CIcon::CIcon(int32_t width, int32_t height, std::vector<uint8_t> pixels)
    : width(width), height(height), pixels(std::move(pixels)) {}

}  // namespace zimra::posix
