// The libmng handle that writes to a framework output stream.
#include "MngWriter.h"

#include "MngSupport.h"

namespace zimra::gui::format::mng {

namespace mngwriter {

mng_bool MNG_DECL openOrClose(mng_handle) {
    return MNG_TRUE;
}

mng_bool MNG_DECL writeData(mng_handle handle, mng_ptr bytes, mng_uint32 count, mng_uint32p written) {
    *written = 0;
    if (!ownerOf<MngWriter>(handle)->write(bytes, count))
        return MNG_FALSE;
    *written = count;
    return MNG_TRUE;
}

}  // namespace mngwriter

MngWriter::MngWriter(IOutStream& out) : stream(out) {
    handle = mng_initialize(this, allocateZeroed, freeAllocated, MNG_NULL);
    if (!handle)
        return;
    mng_setcb_openstream(handle, mngwriter::openOrClose);
    mng_setcb_closestream(handle, mngwriter::openOrClose);
    mng_setcb_writedata(handle, mngwriter::writeData);
}

MngWriter::~MngWriter() {
    if (handle)
        mng_cleanup(&handle);
}

bool MngWriter::write(const void* bytes, uint32_t count) {
    if (streamError)
        return false;
    try {
        stream.writeFully(bytes, static_cast<int32_t>(count));
        return true;
    } catch (...) {
        streamError = std::current_exception();
        return false;
    }
}

}  // namespace zimra::gui::format::mng
