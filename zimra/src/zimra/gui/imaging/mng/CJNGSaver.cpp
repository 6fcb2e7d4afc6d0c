// Writing JNG files: JPEG colour data and JPEG alpha data in libmng's chunks.
#include "zimra/gui/imaging/mng/CJNGSaver.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../JpegSupport.h"
#include "MngWriter.h"
#include "zimra/CStringFormat.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/mng/CMNGError.h"

namespace zimra::gui::format::mng {

namespace jngsaver {

// The JPEG destination: an 8192-byte block appended to a growing buffer whenever it fills.
struct MemoryDestination {
    jpeg_destination_mgr base;
    uint8_t block[8192];
    std::vector<uint8_t>* out;
};

void startDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<MemoryDestination*>(info->dest);
    d->base.next_output_byte = d->block;
    d->base.free_in_buffer = sizeof d->block;
}

boolean emptyDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<MemoryDestination*>(info->dest);
    d->out->insert(d->out->end(), d->block, d->block + sizeof d->block);
    d->base.next_output_byte = d->block;
    d->base.free_in_buffer = sizeof d->block;
    return TRUE;
}

void termDestination(j_compress_ptr info) {
    auto* d = reinterpret_cast<MemoryDestination*>(info->dest);
    d->out->insert(d->out->end(), d->block, d->block + (sizeof d->block - d->base.free_in_buffer));
}

// One channel set of the image as JPEG: the alpha bytes (greyscale) or R, G, B. The rows are prepared before
// libjpeg runs, so nothing with a destructor lives across its error jump. Answers false with libjpeg's text.
bool compress(const std::vector<uint8_t>& rows, int width, int height, int components, int quality,
              std::vector<uint8_t>& out, char* message) {
    jpeg_compress_struct info;
    JpegErrorManager errors;
    MemoryDestination destination;
    info.err = installJpegErrors(errors);
    if (setjmp(errors.jump)) {
        std::memcpy(message, errors.message, sizeof errors.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    destination.base.init_destination = startDestination;
    destination.base.empty_output_buffer = emptyDestination;
    destination.base.term_destination = termDestination;
    destination.out = &out;
    info.dest = &destination.base;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rows.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

void check(mng_retcode result, int step, const MngWriter& writer) {
    if (result == MNG_NOERROR)
        return;
    writer.rethrowIfFailed();
    char text[64];
    std::snprintf(text, sizeof text, "CJNGSaver error in line %d", step);
    throw CMNGError(result, String(text));
}

}  // namespace jngsaver

void CJNGSaver::save(IImage& image, IOutStream& stream) {
    using jngsaver::check;
    const CSize size = image.getSize();
    if (size.width <= 0 || size.height <= 0 || size.width > 65500 || size.height > 65500)
        throw CMNGError(0, String("JNG images are 1 to 65500 pixels a side"));
    P<IImageScan> scan = image.createScan(*CRGBAPixelFormat::createRGBA32());
    const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    std::vector<uint8_t> colour(pixels * 3);
    std::vector<uint8_t> alpha(pixels);
    for (int32_t y = 0; y < size.height; ++y) {
        if (!scan->nextLine())
            throw CMNGError(0, String("could not fetch scanlines from zimraimage"));
        const uint8_t* in = scan->getLine(0);
        const size_t base = static_cast<size_t>(y) * size.width;
        for (int32_t x = 0; x < size.width; ++x, in += 4) {
            colour[(base + x) * 3] = in[0];
            colour[(base + x) * 3 + 1] = in[1];
            colour[(base + x) * 3 + 2] = in[2];
            alpha[base + x] = in[3];
        }
    }
    std::vector<uint8_t> alphaJpeg;
    std::vector<uint8_t> colourJpeg;
    char message[JMSG_LENGTH_MAX] = {};
    if (!jngsaver::compress(alpha, size.width, size.height, 1, 90, alphaJpeg, message) ||
        !jngsaver::compress(colour, size.width, size.height, 3, quality, colourJpeg, message))
        throw CMNGError(0, fromUTF8(message));

    MngWriter writer(stream);
    mng_handle h = writer.get();
    if (!h)
        throw CMNGError(0, String("call to mng_initialize failed"));
    check(mng_create(h), 186, writer);
    check(mng_putchunk_jhdr(h, static_cast<mng_uint32>(size.width), static_cast<mng_uint32>(size.height), 14, 8, 8, 0,
                            8, 8, 0, 0),
          200, writer);
    check(mng_putchunk_jdaa(h, static_cast<mng_uint32>(alphaJpeg.size()), alphaJpeg.data()), 171, writer);
    check(mng_putchunk_jdat(h, static_cast<mng_uint32>(colourJpeg.size()), colourJpeg.data()), 129, writer);
    check(mng_putchunk_iend(h), 208, writer);
    check(mng_write(h), 209, writer);
    writer.rethrowIfFailed();
}

}  // namespace zimra::gui::format::mng
