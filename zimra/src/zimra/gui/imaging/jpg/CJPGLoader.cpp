// Decoding JPEG files with libjpeg through a source manager over a framework stream.
#include "zimra/gui/imaging/jpg/CJPGLoader.h"

#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include <jerror.h>

#include "../JpegSupport.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CFileFormatNotSupportedError.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"

namespace zimra::gui::format::jpg {

namespace jpgloader {

// More scans than any encoder writes only make a hostile file expensive to decode.
constexpr int kMaxScans = 1000;

struct StreamSource {
    jpeg_source_mgr base;
    IInStream* stream;
    bool startOfFile;
    bool ended;  // the made-up end marker was handed out
    JOCTET buffer[4096];
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr info) {
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    int32_t got = 0;
    try {
        got = source->stream->read(source->buffer, static_cast<int32_t>(sizeof source->buffer));
    } catch (const std::exception&) {
        got = 0;
    }
    if (got <= 0) {
        if (source->startOfFile)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // Data that ends early decodes as far as it goes, closed by a made-up end marker.
        WARNMS(info, JWRN_JPEG_EOF);
        source->ended = true;
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->base.next_input_byte = source->buffer;
    source->base.bytes_in_buffer = static_cast<size_t>(got);
    source->startOfFile = false;
    return TRUE;
}

void skipInput(j_decompress_ptr info, long count) {
    auto* source = reinterpret_cast<StreamSource*>(info->src);
    while (count > static_cast<long>(source->base.bytes_in_buffer)) {
        count -= static_cast<long>(source->base.bytes_in_buffer);
        fillInput(info);
    }
    if (count > 0) {
        source->base.next_input_byte += count;
        source->base.bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void termSource(j_decompress_ptr) {}

struct ScanLimit {
    jpeg_progress_mgr base;
    JpegErrorManager* errors;
};

void checkScans(j_common_ptr info) {
    auto* limit = reinterpret_cast<ScanLimit*>(info->progress);
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (info->is_decompressor && decompress->input_scan_number > kMaxScans) {
        std::strcpy(limit->errors->message, "too many scans");
        std::longjmp(limit->errors->jump, 1);
    }
}

// Everything libjpeg touches lives here, outside the function that holds the error jump, so that a jump
// skips no destructor.
struct Job {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    StreamSource source;
    ScanLimit progress;
    CRGBAImage* image = nullptr;  // one reference, released by the caller
    bool tooLarge = false;
};

// True with job.image set, or false after a libjpeg error (or a size beyond the limits).
bool run(Job& job, IInStream& stream) {
    job.info.err = installJpegErrors(job.errors);
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    jpeg_create_decompress(&job.info);
    job.source.base.init_source = initSource;
    job.source.base.fill_input_buffer = fillInput;
    job.source.base.skip_input_data = skipInput;
    job.source.base.resync_to_restart = jpeg_resync_to_restart;
    job.source.base.term_source = termSource;
    job.source.stream = &stream;
    job.source.startOfFile = false;  // the two bytes of the start marker are already there
    job.source.ended = false;
    job.source.buffer[0] = 0xFF;
    job.source.buffer[1] = 0xD8;
    job.source.base.next_input_byte = job.source.buffer;
    job.source.base.bytes_in_buffer = 2;
    job.info.src = &job.source.base;
    job.progress.base.progress_monitor = checkScans;
    job.progress.errors = &job.errors;
    job.info.progress = &job.progress.base;

    // Coefficient buffers of multi-scan files count against the same limit as the image, so a small file
    // claiming a huge progressive image fails instead of exhausting memory.
    job.info.mem->max_memory_to_use = static_cast<long>(kMaxImageBufferBytes);
    jpeg_read_header(&job.info, TRUE);
    const bool cmyk = job.info.jpeg_color_space == JCS_CMYK || job.info.jpeg_color_space == JCS_YCCK;
    job.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    if (!isImageSizeAllowed(job.info.image_width, job.info.image_height)) {
        job.tooLarge = true;
        jpeg_destroy_decompress(&job.info);
        return false;
    }
    jpeg_start_decompress(&job.info);
    const int components = job.info.output_components;
    try {
        job.image = new CRGBAImage(static_cast<int32_t>(job.info.output_width),
                                   static_cast<int32_t>(job.info.output_height),
                                   CRGBAPixelFormat(components * 8, 8, 0, 8, 8, 8, 16, 0, 0));
    } catch (...) {
        jpeg_destroy_decompress(&job.info);
        throw;
    }
    while (job.info.output_scanline < job.info.output_height) {
        // Once a single-scan file's data has ended (its end, or an end marker in the middle of the scan), the rows
        // left carry nothing: they are filled grey instead of
        // decoded, so that a short file claiming a large image costs little.
        const bool dataOver = job.source.ended || job.errors.dataEnded;
        if (dataOver && !jpeg_has_multiple_scans(&job.info)) {
            const int64_t done = job.info.output_scanline;
            const int64_t rowBytes = int64_t{job.info.output_width} * components;
            for (int64_t r = done; r < job.info.output_height; ++r) {
                uint8_t* rest = job.image->getPixels() + r * job.image->getStride();
                std::memset(rest, 0x80, static_cast<size_t>(rowBytes));
                if (cmyk)
                    for (int64_t x = 3; x < rowBytes; x += 4)
                        rest[x] = 0xFF;
            }
            break;
        }
        JSAMPROW row = job.image->getPixels() + static_cast<int64_t>(job.info.output_scanline) * job.image->getStride();
        jpeg_read_scanlines(&job.info, &row, 1);
        if (cmyk) {
            // Adobe's inverted CMYK: each colour byte scaled by the black byte.
            for (JDIMENSION x = 0; x < job.info.output_width; ++x, row += 4) {
                const unsigned k = row[3];
                row[0] = static_cast<JSAMPLE>(row[0] * k / 255);
                row[1] = static_cast<JSAMPLE>(row[1] * k / 255);
                row[2] = static_cast<JSAMPLE>(row[2] * k / 255);
                row[3] = 0xFF;
            }
        }
    }
    if (job.info.output_scanline >= job.info.output_height)
        jpeg_finish_decompress(&job.info);
    jpeg_destroy_decompress(&job.info);
    return true;
}

[[noreturn]] void corrupted(const P<IURI>& uri) {
    if (uri)
        throw CFileCorruptedError(uri.get());
    throw CFileCorruptedError();
}

}  // namespace jpgloader

P<IImage> CJPGLoader::tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) {
    if (!stream)
        return nullptr;
    // Every JPEG starts with FF D8; anything else belongs to another loader.
    uint8_t start[2] = {};
    if (stream->read(start, 1) != 1 || start[0] != 0xFF || stream->read(start + 1, 1) != 1 || start[1] != 0xD8)
        return nullptr;
    P<IURI> uri = stream->getURI();
    auto job = std::make_unique<jpgloader::Job>();
    const bool decoded = jpgloader::run(*job, *stream);
    P<CRGBAImage> image = P<CRGBAImage>::adopt(job->image);
    if (!decoded) {
        jpgloader::corrupted(uri);
    }
    image->setOpaque(true);
    return image;
}

P<IImage> CJPGLoader::tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()))
        return nullptr;
    return tryLoadFromStream(openForReading(uri), options);
}

P<IImage> CJPGLoader::loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    return imageOrNotSupported(tryLoadFromStream(stream, options), uri.get());
}

P<IImage> CJPGLoader::loadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()))
        throw CFileFormatNotSupportedError(&uri);
    return loadFromStream(openForReading(uri), options);
}

P<IConstEnum> CJPGLoader::getFileExtensions() {
    return makeExtensionList({".jpg", ".jpeg"});
}

}  // namespace zimra::gui::format::jpg
