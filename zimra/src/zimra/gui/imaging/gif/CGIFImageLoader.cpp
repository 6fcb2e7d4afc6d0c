// Decoding the first image of a GIF file through the framework's LZW decoder.
#include "zimra/gui/imaging/gif/CGIFImageLoader.h"

#include <cstring>
#include <vector>

#include "zimra/CBitReader.h"
#include "zimra/CBitWriter.h"
#include "zimra/CEndOfStreamError.h"
#include "zimra/CFileCorruptedError.h"
#include "zimra/CLzwDecoder.h"
#include "zimra/Cast.h"
#include "zimra/IResetableInStream.h"
#include "zimra/Create.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/ImageLimits.h"
#include "zimra/gui/imaging/ImageLoaderSupport.h"

namespace zimra::gui::format::gif {

namespace gifloader {

// Reads the file's bytes; a short read raises CEndOfStreamError through readFully.
class Reader {
public:
    Reader(IInStream& stream, const P<IURI>& uri) : stream(stream), uri(uri) {}

    uint8_t byte() {
        uint8_t value;
        stream.readFully(&value, 1);
        return value;
    }
    uint16_t word() {
        uint8_t bytes[2];
        stream.readFully(bytes, 2);
        return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    }
    void bytes(uint8_t* destination, int32_t count) { stream.readFully(destination, count); }
    void skip(int32_t count) {
        uint8_t ignored[256];
        while (count > 0) {
            const int32_t step = count > 256 ? 256 : count;
            stream.readFully(ignored, step);
            count -= step;
        }
    }
    [[noreturn]] void corrupted() const {
        if (uri)
            throw CFileCorruptedError(uri.get());
        throw CFileCorruptedError();
    }

private:
    IInStream& stream;
    P<IURI> uri;
};

void readPalette(Reader& in, std::vector<uint32_t>& palette, int32_t bits) {
    const int32_t entries = 1 << bits;
    uint8_t rgb[3 * 256];
    in.bytes(rgb, 3 * entries);
    palette.assign(static_cast<size_t>(entries), 0);
    for (int32_t i = 0; i < entries; ++i)
        palette[static_cast<size_t>(i)] = rgb[3 * i] | rgb[3 * i + 1] << 8 | rgb[3 * i + 2] << 16;
}

// The row each successive index row fills: four passes for interlaced images, else top to bottom.
std::vector<int32_t> rowOrder(int32_t height, bool interlaced) {
    std::vector<int32_t> rows;
    rows.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int32_t r = 0; r < height; ++r)
            rows.push_back(r);
        return rows;
    }
    const int32_t starts[4] = {0, 4, 2, 1};
    const int32_t steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int32_t r = starts[pass]; r < height; r += steps[pass])
            rows.push_back(r);
    return rows;
}

P<IImage> decode(IInStream& stream, const P<IURI>& uri) {
    Reader in(stream, uri);
    uint8_t signature[3];
    in.bytes(signature, 3);
    if (std::memcmp(signature, "GIF", 3) != 0)
        in.corrupted();
    in.skip(3);  // version

    in.word();  // logical screen width and height: not used
    in.word();
    const uint8_t screenFlags = in.byte();
    const uint8_t background = in.byte();
    in.byte();  // pixel aspect
    std::vector<uint32_t> palette;
    if (screenFlags & 0x80)
        readPalette(in, palette, (screenFlags & 7) + 1);

    bool sawControl = false;
    uint8_t controlFlags = 0;
    uint8_t transparentIndex = 0;
    uint8_t block = in.byte();
    while (block == 0x21) {
        const uint8_t label = in.byte();
        for (uint8_t size = in.byte(); size != 0; size = in.byte()) {
            if (label == 0xF9 && size >= 4) {
                // Only the first four bytes of a graphic control block mean something; any rest is skipped.
                controlFlags = in.byte();
                in.word();  // delay
                transparentIndex = in.byte();
                in.skip(size - 4);
                sawControl = true;
            } else {
                in.skip(size);
            }
        }
        block = in.byte();
    }
    if (block != 0x2C)
        in.corrupted();

    in.word();  // left and top: not used
    in.word();
    const int32_t width = in.word();
    const int32_t height = in.word();
    const uint8_t imageFlags = in.byte();
    int32_t bits = (screenFlags & 7) + 1;
    if (imageFlags & 0x80) {
        bits = (imageFlags & 7) + 1;
        readPalette(in, palette, bits);
    }
    const int32_t codeSize = in.byte();
    if (palette.empty())
        in.corrupted();
    // The code table holds 4096 entries and starts with 2^S + 2 of them, so S lies between 1 and 11.
    if (codeSize < 1 || codeSize > 11)
        in.corrupted();
    if (width == 0 || height == 0 || !isImageSizeAllowed(width, height))
        in.corrupted();

    const int64_t pixels = int64_t{width} * height;
    const int64_t neededBytes = (pixels * bits + 7) / 8;
    CLzwDecoder decoder(12, (1 << codeSize) - 1, codeSize + 1, bits);
    auto indices = create<CBitWriter>(2, static_cast<int32_t>(neededBytes + 1));
    decoder.setWriter(indices);

    // Sub-blocks are decoded as they come: the bytes of a code that straddles two sub-blocks move to the front.
    uint8_t work[260];
    int32_t kept = 0;
    int64_t startBit = 0;
    bool ended = false;
    int64_t decoded = 0;
    for (uint8_t size = in.byte(); size != 0; size = in.byte()) {
        if (ended) {
            in.skip(size);
            continue;
        }
        in.bytes(work + kept, size);
        const int32_t available = kept + size;
        decoder.getReader().reset(work, available, 2, startBit);
        decoded += decoder.decode(available);
        const int64_t position = decoder.getReader().getBitPosition();
        // Enough indices for every pixel end the decoding too, so a file cannot make the buffer grow without end.
        ended = decoder.stoppedAtEndCode() || decoded >= pixels;
        const int32_t consumed = static_cast<int32_t>(position / 8);
        kept = available - consumed;
        std::memmove(work, work + consumed, static_cast<size_t>(kept));
        startBit = position % 8;
    }

    // Fewer indices than pixels: the data ended early.
    if (decoded < pixels)
        throw CEndOfStreamError(uri.get());

    bool transparent = false;
    uint32_t transparentAt = 0;
    if (sawControl) {
        transparent = controlFlags & 1;
        transparentAt = transparentIndex;
    } else if (imageFlags & 0x80) {
        transparent = true;
        transparentAt = background;
    }

    // Each index as its final pixel, the transparent one cleared: one look-up per pixel.
    std::vector<uint32_t> colours(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        colours[i] = transparent && i == transparentAt ? 0u : (palette[i] | 0xFF000000u);

    auto image = create<CRGBAImage>(width, height, *CRGBAPixelFormat::createRGBA32());
    // The indices lie n bits apart, least significant bit first; there are at least as many as pixels, so
    // an index that reaches into the next byte always finds it written.
    const uint8_t* data = indices->getData();
    const uint32_t mask = (1u << bits) - 1;
    const std::vector<int32_t> rows = rowOrder(height, (imageFlags & 0x40) != 0);
    int64_t bitPosition = 0;
    uint32_t every = 0xFF000000u;  // the alpha bits all pixels share
    for (int32_t row : rows) {
        uint32_t* out = reinterpret_cast<uint32_t*>(image->getPixels() + static_cast<int64_t>(row) * image->getStride());
        if (bits == 8) {
            const uint8_t* at = data + bitPosition / 8;
            for (int32_t x = 0; x < width; ++x) {
                out[x] = colours[at[x]];
                every &= out[x];
            }
            bitPosition += int64_t{width} * 8;
            continue;
        }
        for (int32_t x = 0; x < width; ++x, bitPosition += bits) {
            const uint8_t* at = data + (bitPosition >> 3);
            const int32_t shift = static_cast<int32_t>(bitPosition & 7);
            uint32_t window = at[0];
            if (shift + bits > 8)
                window |= static_cast<uint32_t>(at[1]) << 8;
            out[x] = colours[(window >> shift) & mask];
            every &= out[x];
        }
    }
    image->setOpaque(every == 0xFF000000u);
    return image;
}

}  // namespace gifloader

P<IImage> CGIFImageLoader::tryLoadFromStream(const P<IInStream>& stream, const PFrail<IValueList>&) {
    if (!stream)
        return nullptr;
    P<IURI> uri = stream->getURI();
    if (uri) {
        if (!passesExtensionTest(uri.get(), *getFileExtensions()))
            return nullptr;
        return gifloader::decode(*stream, uri);
    }
    // Without a name the content decides: data that does not start like a GIF is someone else's.
    P<IResetableInStream> resetable(cast<IResetableInStream>(stream.get()));
    if (resetable) {
        P<IStreamMarker> start = resetable->createMarker();
        uint8_t head[3] = {};
        const int32_t got = stream->read(head, 3);
        resetable->reset(start);
        if (got != 3 || std::memcmp(head, "GIF", 3) != 0)
            return nullptr;
    }
    return gifloader::decode(*stream, uri);
}

P<IImage> CGIFImageLoader::tryLoadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()) &&
        !optionFlag(options, "zimra.gui.CGIFImageLoader.ignoreExtension"))
        return nullptr;
    return tryLoadFromStream(openForReading(uri), options);
}

P<IImage> CGIFImageLoader::loadFromStream(const P<IInStream>& stream, const PFrail<IValueList>& options) {
    P<IURI> uri = stream ? stream->getURI() : nullptr;
    return imageOrNotSupported(tryLoadFromStream(stream, options), uri.get());
}

P<IImage> CGIFImageLoader::loadFromURI(const IURI& uri, const PFrail<IValueList>& options) {
    if (!passesExtensionTest(&uri, *getFileExtensions()) &&
        !optionFlag(options, "zimra.gui.CGIFImageLoader.ignoreExtension"))
        return nullptr;
    return loadFromStream(openForReading(uri), options);
}

P<IConstEnum> CGIFImageLoader::getFileExtensions() {
    return makeExtensionList({".gif"});
}

}  // namespace zimra::gui::format::gif
