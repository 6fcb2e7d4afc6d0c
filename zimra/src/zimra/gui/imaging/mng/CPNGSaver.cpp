// Writing 32-bit RGBA PNG files.
#include "zimra/gui/imaging/mng/CPNGSaver.h"

#include <cstring>
#include <memory>
#include <new>

#include <zlib.h>

#include "MngWriter.h"
#include "zimra/CError.h"
#include "zimra/COutOfmemoryException.h"
#include "zimra/gui/imaging/CImageConversionError.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace zimra::gui::format::mng {

namespace pngsaver {

[[noreturn]] void failed(const MngWriter& writer, const char* message) {
    writer.rethrowIfFailed();
    throw CError(String(message), String(""));
}

}  // namespace pngsaver

void CPNGSaver::save(IImage& image, IOutStream& stream) {
    using pngsaver::failed;
    const CSize size = image.getSize();
    P<IImageScan> scan = image.createScan(*CRGBAPixelFormat::createRGBA32());

    // One filter byte 0 ahead of each row of R, G, B, A bytes.
    const uint64_t rowBytes = uint64_t{static_cast<uint32_t>(size.width)} * 4 + 1;
    const uint64_t rawSize = rowBytes * static_cast<uint32_t>(size.height);
    if (rawSize > 0xFFFFFFFFu / 2)
        throw CImageConversionError(String("the image is too large for one PNG data chunk"));
    std::unique_ptr<uint8_t[]> raw(new (std::nothrow) uint8_t[rawSize ? rawSize : 1]);
    if (!raw)
        throw COutOfmemoryException(String("Not enough memory for the PNG data."));
    for (int32_t y = 0; y < size.height; ++y) {
        if (!scan->nextLine())
            throw CImageConversionError(String("the scan ended early"));
        uint8_t* row = raw.get() + rowBytes * static_cast<uint32_t>(y);
        row[0] = 0;
        std::memcpy(row + 1, scan->getLine(0), rowBytes - 1);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rawSize));
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[packedSize]);
    if (!packed)
        throw COutOfmemoryException(String("Not enough memory for the PNG data."));
    if (compress2(packed.get(), &packedSize, raw.get(), static_cast<uLong>(rawSize), 9) != Z_OK)
        throw CError(String("Could not compress PNG data for IDAT chunk"), String(""));
    raw.reset();

    MngWriter writer(stream);
    mng_handle h = writer.get();
    if (!h)
        throw CError(String("libmng did not init properly"), String(""));
    if (mng_create(h) != MNG_NOERROR)
        failed(writer, "Could not create output png file");
    if (mng_putchunk_ihdr(h, static_cast<mng_uint32>(size.width), static_cast<mng_uint32>(size.height), 8, 6, 0, 0, 0) !=
        MNG_NOERROR)
        failed(writer, "Could not write IHDR chunk for png file");
    if (mng_putchunk_idat(h, static_cast<mng_uint32>(packedSize), packed.get()) != MNG_NOERROR)
        failed(writer, "Could not write IDAT chunk for png file");
    if (mng_putchunk_iend(h) != MNG_NOERROR)
        failed(writer, "Could not write IEND chunk for png file");
    if (mng_write(h) != MNG_NOERROR)
        failed(writer, "Could not write output png file");
    writer.rethrowIfFailed();
}

}  // namespace zimra::gui::format::mng
