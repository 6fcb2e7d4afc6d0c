// The allocator handed to libmng.
#include "MngSupport.h"

#include <cstdlib>

#include "zimra/gui/imaging/ImageLimits.h"

namespace zimra::gui::format::mng {

mng_ptr MNG_DECL allocateZeroed(mng_size_t length) {
    // 16-bit RGBA objects take 8 bytes a pixel: twice the largest 4-byte buffer.
    if (length == 0 || length > static_cast<mng_size_t>(2 * kMaxImageBufferBytes))
        return nullptr;
    return std::calloc(1, length);
}

void MNG_DECL freeAllocated(mng_ptr pointer, mng_size_t) {
    std::free(pointer);
}

}  // namespace zimra::gui::format::mng
