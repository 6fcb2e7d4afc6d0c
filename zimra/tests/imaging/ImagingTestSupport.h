// Shared helpers of the imaging tests: images from pixel lists, pixels back out, files through the stream
// manager, and ImageMagick's view of a file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/RunTool.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/CMemoryIOStream.h"
#include "zimra/CURI.h"
#include "zimra/Create.h"
#include "zimra/StringConversion.h"
#include "zimra/gui/imaging/CRGBAImage.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"

namespace imagingtest {

using zimra::P;
using zimra::gui::CRGBAImage;
using zimra::gui::CRGBAPixelFormat;

// An RGBA32 image (bytes R, G, B, A) from pixels given as 0xAABBGGRR values, row by row.
inline P<CRGBAImage> rgbaImage(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    auto image = zimra::create<CRGBAImage>(width, height, *CRGBAPixelFormat::createRGBA32());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t v = pixels[static_cast<size_t>(y * width + x)];
            uint8_t* at = image->getPixels() + y * image->getStride() + 4 * x;
            for (int k = 0; k < 4; ++k)
                at[k] = static_cast<uint8_t>(v >> (8 * k));
        }
    return image;
}

// The bytes of pixel (x, y) of any image with a byte layout, as a little-endian value.
inline uint32_t pixelAt(const zimra::gui::IRGBAImage& image, int32_t x, int32_t y) {
    const int32_t bytes = (image.getRGBAPixelFormat()->getBitsPerPixel() + 7) / 8;
    const uint8_t* at = image.getPixels() + static_cast<int64_t>(y) * image.getStride() + static_cast<int64_t>(x) * bytes;
    uint32_t value = 0;
    for (int k = 0; k < bytes; ++k)
        value |= static_cast<uint32_t>(at[k]) << (8 * k);
    return value;
}

inline std::string utf8(const zimra::String& text) {
    return zimra::toUtf8Text(text);
}

// All pixels of an image converted to bytes R, G, B, A.
std::vector<uint8_t> rgbaBytes(zimra::gui::IImage& image);

inline P<zimra::CURI> fileURI(const std::filesystem::path& path) {
    return zimra::create<zimra::CURI>(zimra::String("file://") + zimra::fromUTF8(path.string()));
}

inline P<zimra::CMemoryIOStream> memoryStream(const std::vector<uint8_t>& bytes, const zimra::IURI* uri = nullptr) {
    return zimra::create<zimra::CMemoryIOStream>(
        P<zimra::IMemoryBlock>(zimra::create<zimra::CMemoryBlock>(static_cast<int32_t>(bytes.size()), bytes.data())),
        uri);
}

// ImageMagick's decode of a file as 8-bit RGBA bytes (its first frame), with its size. Fails the test when
// convert is missing or refuses the file.
struct Decoded {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgba;
};
Decoded decodeWithImageMagick(const std::filesystem::path& file);

// Runs ImageMagick's convert with the arguments; fails the test when it does not succeed.
void convert(const std::vector<std::string>& arguments);

// The largest difference of one byte between two equally long byte lists.
int maxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

}  // namespace imagingtest

namespace imagingtest {

// A stream that can only be read forwards, with an optional URI: what a pipe or a network source looks like.
class ForwardOnlyStream : public zimra::CObject, public virtual zimra::IInStream {
public:
    explicit ForwardOnlyStream(const std::vector<uint8_t>& bytes, const zimra::IURI* uri = nullptr,
                               int32_t pieceSize = 1 << 30)
        : inner(memoryStream(bytes)), uri(uri ? uri->clone() : nullptr), pieceSize(pieceSize) {}
    int64_t getPosition() override { return inner->getPosition(); }
    int64_t getSize() override { return -1; }
    bool isClosed() override { return inner->isClosed(); }
    void close() override { inner->close(); }
    zimra::P<zimra::IURI> getURI() override { return uri; }
    void readFully(void* d, int32_t n) override { inner->readFully(d, n); }
    int32_t read(void* d, int32_t n) override { return inner->read(d, std::min(n, pieceSize)); }
    int32_t readSome(void* d, int32_t n) override { return inner->readSome(d, std::min(n, pieceSize)); }
    void skipFully(int32_t n) override { inner->skipFully(n); }
    int32_t skip(int32_t n) override { return inner->skip(n); }
    int32_t skipSome(int32_t n) override { return inner->skipSome(n); }
    bool isEndOfStream() override { return inner->isEndOfStream(); }

private:
    P<zimra::CMemoryIOStream> inner;
    P<zimra::IURI> uri;
    int32_t pieceSize;
};

}  // namespace imagingtest
