// Pictures in planar YUV 4:2:0.
#include "quzo2/common/CYV12Picture.h"

#include <algorithm>
#include <cstring>

#include "quzo2/common/CQUZOError.h"
#include "PictureForm.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace quzo2::common {

namespace {
zimra::P<zimra::IMemoryBlock> newYV12PictureBlock(const zimra::P<zimra::IMemoryManager>& manager, int64_t size) {
    const auto n = static_cast<int32_t>(size);
    zimra::P<zimra::IMemoryBlock> result = manager ? manager->createMemoryBlock(n) : zimra::CMemoryBlock::create(n);
    result->setSize(n);
    return result;
}

uint8_t yv12ClampByte(int value) { return uint8_t(std::clamp(value, 0, 255)); }

// BT.601 limited range to BGRA, in 8.8 fixed point; alpha 255.
void yv12ToBGRA(const uint8_t* luma, const uint8_t* cb, const uint8_t* cr, int32_t width, int32_t height,
                uint8_t* target) {
    for (int32_t r = 0; r < height; ++r) {
        const uint8_t* yRow = luma + int64_t(r) * width;
        const uint8_t* cbRow = cb + int64_t(r / 2) * (width / 2);
        const uint8_t* crRow = cr + int64_t(r / 2) * (width / 2);
        uint8_t* out = target + int64_t(r) * width * 4;
        for (int32_t i = 0; i < width; ++i) {
            const int c = 298 * (yRow[i] - 16), d = cbRow[i / 2] - 128, e = crRow[i / 2] - 128;
            out[4 * i + 0] = yv12ClampByte((c + 516 * d + 128) >> 8);
            out[4 * i + 1] = yv12ClampByte((c - 100 * d - 208 * e + 128) >> 8);
            out[4 * i + 2] = yv12ClampByte((c + 409 * e + 128) >> 8);
            out[4 * i + 3] = 255;
        }
    }
}

// h rows of w bytes from a plane of the given row length into a new packed block.
zimra::P<zimra::IMemoryBlock> yv12PlanePart(const zimra::P<zimra::IMemoryManager>& manager, const uint8_t* start,
                                            int32_t rowLength, int32_t w, int32_t h) {
    zimra::P<zimra::IMemoryBlock> part = newYV12PictureBlock(manager, int64_t(w) * h);
    for (int32_t i = 0; i < h; ++i)
        std::memcpy(part->getData() + int64_t(i) * w, start + int64_t(i) * rowLength, size_t(w));
    return part;
}
}  // namespace

CYV12Picture::CYV12Picture(const zimra::P<zimra::IMemoryManager>& memoryManager, double timestamp,
                           const zimra::P<zimra::IMemoryBlock>& block, int32_t width, int32_t height, bool bottomUp)
    : memoryManager(memoryManager), timestamp(timestamp), block(block), width(width), height(height),
      bottomUp(bottomUp) {}

CYV12Picture::~CYV12Picture() = default;

double CYV12Picture::getTimestamp() { return timestamp; }
void CYV12Picture::setTimestamp(double seconds) { timestamp = seconds; }
int32_t CYV12Picture::getWidth() { return width; }
int32_t CYV12Picture::getHeight() { return height; }
bool CYV12Picture::isBottomUp() { return bottomUp; }
void CYV12Picture::rotate(int32_t) {}

zimra::P<IQUZOPicture> CYV12Picture::clone() {
    return zimra::create<CYV12Picture>(memoryManager, timestamp, block, width, height, bottomUp);
}

CRGBPicture& CYV12Picture::rgb() {
    if (!rgbCache) {
        zimra::P<zimra::IMemoryBlock> pixels = newYV12PictureBlock(memoryManager, int64_t(width) * height * 4);
        const uint8_t* data = block->getData();
        const int64_t lumaSize = int64_t(width) * height;
        yv12ToBGRA(data, data + lumaSize * 5 / 4, data + lumaSize, width, height, pixels->getData());
        rgbCache = zimra::create<CRGBPicture>(memoryManager, timestamp, pixels, width, height, bottomUp);
    }
    return *rgbCache;
}

zimra::P<zimra::IMemoryBlock> CYV12Picture::getRGBData(int32_t x, int32_t y, int32_t w, int32_t h) {
    return rgb().getRGBData(x, y, w, h);
}

void CYV12Picture::copyRGBTo(uint8_t* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t w,
                             int32_t h) {
    rgb().copyRGBTo(destination, destinationPitch, x, y, w, h);
}

zimra::P<IQUZOPicture> CYV12Picture::getRGBPicture() { return zimra::P<IQUZOPicture>(&rgb()); }

int32_t CYV12Picture::getPictureType() { return kTypeYV12; }

zimra::P<zimra::IMemoryBlock> CYV12Picture::getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t w,
                                                          int32_t h) {
    if (plane > 2) return nullptr;
    if (w % 2 != 0) throw CQUZOError(zimra::String("CYV12Picture::getImagePlane nWidth must be a pow of 2!"));
    const int64_t lumaSize = int64_t(width) * height;
    const int64_t planeStart = plane == 1 ? lumaSize : lumaSize * 5 / 4;
    if (x == 0 && y == 0 && w == width && h == height) {
        if (plane == 0) return block;
        return zimra::create<zimra::CMemoryBlock>(int32_t(lumaSize / 4), block->getData() + planeStart,
                                                  zimra::P<zimra::IBase>(block.get()));
    }
    if (plane == 0) return yv12PlanePart(memoryManager, block->getData() + int64_t(y) * width + x, width, w, h);
    return yv12PlanePart(memoryManager, block->getData() + planeStart + int64_t(width) * y / 4 + x / 2, width / 2,
                         w / 2, h / 2);
}

void CYV12Picture::fillBlack(uint8_t* destination, int32_t pitch, int32_t, int32_t rows) {
    for (int32_t i = 0; i < rows; ++i) {
        uint8_t* row = destination + int64_t(i) * pitch;
        std::memset(row, 16, size_t(pitch / 2));
        std::memset(row + pitch / 2, 128, size_t(pitch / 2));
    }
}

void CYV12Picture::copyPlanesTo(uint8_t* destination, int32_t pitch, int32_t a, int32_t b, int32_t destinationX,
                                int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t w, int32_t h) {
    auto copyRows = [](uint8_t* to, int32_t toPitch, const zimra::P<zimra::IMemoryBlock>& from, int32_t rowBytes,
                       int32_t rows) {
        for (int32_t i = 0; i < rows; ++i)
            std::memcpy(to + int64_t(i) * toPitch, from->getData() + int64_t(i) * rowBytes, size_t(rowBytes));
    };
    const zimra::P<zimra::IMemoryBlock> luma = getImagePlane(0, sourceX, sourceY, w, h);
    // A whole-picture luma plane is the whole block: its rows are still width bytes apart.
    copyRows(destination + int64_t(pitch) * destinationY + destinationX, pitch, luma, w, h);
    uint8_t* chroma = destination + 2 * int64_t(a) + (int64_t(pitch) * destinationY + destinationX) / 2;
    copyRows(chroma, pitch, getImagePlane(1, sourceX, sourceY, w, h), w / 2, h / 2);
    copyRows(chroma + int64_t(b / 2) * pitch, pitch, getImagePlane(2, sourceX, sourceY, w, h), w / 2, h / 2);
}

zimra::String CYV12Picture::getShaderMainName() { return zimra::String(u"yv12rgbMain"); }

void CYV12Picture::shrinkQuarter() {
    const int32_t newWidth = width / 4 / 4 * 4, newHeight = height / 4 / 4 * 4;
    zimra::P<zimra::IMemoryBlock> small = newYV12PictureBlock(memoryManager, int64_t(newWidth) * newHeight * 2);
    const uint8_t* source = block->getData();
    uint8_t* target = small->getData();
    for (int32_t i = 0; i < newHeight; ++i)
        for (int32_t j = 0; j < newWidth; ++j)
            target[int64_t(i) * newWidth + j] = source[int64_t(4 * i) * width + 4 * j];
    const int64_t lumaSize = int64_t(width) * height, newLumaSize = int64_t(newWidth) * newHeight;
    for (int plane = 0; plane < 2; ++plane) {
        const uint8_t* from = source + lumaSize + plane * lumaSize / 4;
        uint8_t* to = target + newLumaSize + plane * newLumaSize / 4;
        for (int32_t i = 0; i < newHeight / 2; ++i)
            for (int32_t e = 0; e < newWidth / 2; ++e)
                to[int64_t(i) * (newWidth / 2) + e] = from[int64_t(4 * i) * (width / 2) + 4 * e];
    }
    rgbCache = nullptr;
    width = newWidth;
    height = newHeight;
    block = small;
}

void CYV12Picture::serialize(zimra::IDataOutStream& out) const {
    picture_form::write(out, timestamp, width, height, bottomUp, block.get());
}

bool CYV12Picture::deserialize(zimra::IDataInStream& in) {
    picture_form::readHead(in, timestamp, width, height, bottomUp);
    rgbCache = nullptr;
    if (!block) block = newYV12PictureBlock(memoryManager, 0);
    return block->deserialize(in);
}

}  // namespace quzo2::common
