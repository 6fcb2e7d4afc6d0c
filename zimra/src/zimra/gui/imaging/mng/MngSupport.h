// What the libmng-based reader and writers share: the zero-filling allocator with its size limit, and the
// handle's way back to its owner.
#pragma once

#include <cstdio>

#include <libmng.h>

namespace zimra::gui::format::mng {

// Zero-filled memory, or null when the request is beyond what one image may need (so that a damaged file
// claiming a huge inner image fails instead of exhausting memory).
mng_ptr MNG_DECL allocateZeroed(mng_size_t length);
void MNG_DECL freeAllocated(mng_ptr pointer, mng_size_t length);

template <class Owner>
Owner* ownerOf(mng_handle handle) {
    return static_cast<Owner*>(mng_get_userdata(handle));
}

}  // namespace zimra::gui::format::mng
