// Pictures of 32-bit pixels.
#include "quzo2/common/CRGBPicture.h"

#include <cstring>

#include "PictureForm.h"
#include "zimra/CMemoryBlock.h"
#include "zimra/Create.h"
#include "zimra/IDataInStream.h"
#include "zimra/IDataOutStream.h"

namespace quzo2::common {

namespace {
zimra::P<zimra::IMemoryBlock> newRGBPictureBlock(const zimra::P<zimra::IMemoryManager>& manager, int64_t size) {
    const auto n = static_cast<int32_t>(size);
    zimra::P<zimra::IMemoryBlock> result = manager ? manager->createMemoryBlock(n) : zimra::CMemoryBlock::create(n);
    result->setSize(n);
    return result;
}
}  // namespace

CRGBPicture::CRGBPicture(const zimra::P<zimra::IMemoryManager>& memoryManager, double timestamp,
                         const zimra::P<zimra::IMemoryBlock>& block, int32_t width, int32_t height, bool bottomUp)
    : block(block), width(width), height(height), timestamp(timestamp), memoryManager(memoryManager),
      bottomUp(bottomUp) {}

CRGBPicture::~CRGBPicture() = default;

double CRGBPicture::getTimestamp() { return timestamp; }
void CRGBPicture::setTimestamp(double seconds) { timestamp = seconds; }
int32_t CRGBPicture::getWidth() { return width; }
int32_t CRGBPicture::getHeight() { return height; }
bool CRGBPicture::isBottomUp() { return bottomUp; }

void CRGBPicture::rotate(int32_t kind) {
    if (kind < 1 || kind > 3 || !block) return;
    zimra::P<zimra::IMemoryBlock> turned = newRGBPictureBlock(memoryManager, block->getSize());
    const auto* source = reinterpret_cast<const uint32_t*>(block->getData());
    auto* target = reinterpret_cast<uint32_t*>(turned->getData());
    const int32_t newWidth = kind == 2 ? width : height;
    for (int32_t r = 0; r < height; ++r) {
        const uint32_t* row = source + int64_t(r) * width;
        for (int32_t i = 0; i < width; ++i) {
            int64_t x, y;
            if (kind == 1) {
                x = height - 1 - r;
                y = i;
            } else if (kind == 2) {
                x = width - 1 - i;
                y = height - 1 - r;
            } else {
                x = r;
                y = width - 1 - i;
            }
            target[y * newWidth + x] = row[i];
        }
    }
    if (kind != 2) std::swap(width, height);
    block = turned;
}

zimra::P<IQUZOPicture> CRGBPicture::clone() {
    return zimra::create<CRGBPicture>(memoryManager, timestamp, block, width, height, bottomUp);
}

zimra::P<zimra::IMemoryBlock> CRGBPicture::getRGBData(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x == 0 && y == 0 && w == width && h == height) return block;
    zimra::P<zimra::IMemoryBlock> part = newRGBPictureBlock(memoryManager, int64_t(w) * h * 4);
    for (int32_t i = 0; i < h; ++i)
        std::memcpy(part->getData() + int64_t(i) * w * 4, block->getData() + (int64_t(y + i) * width + x) * 4,
                    size_t(w) * 4);
    return part;
}

void CRGBPicture::copyRGBTo(uint8_t* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    for (int32_t i = 0; i < h; ++i) {
        const int64_t row = bottomUp ? height - 1 - y - i : y + i;
        std::memcpy(destination + int64_t(i) * destinationPitch, block->getData() + (row * width + x) * 4,
                    size_t(w) * 4);
    }
}

zimra::P<IQUZOPicture> CRGBPicture::getRGBPicture() { return zimra::P<IQUZOPicture>(this); }

int32_t CRGBPicture::getPictureType() { return kTypeRGB; }

zimra::P<zimra::IMemoryBlock> CRGBPicture::getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t w,
                                                         int32_t h) {
    if (plane != 0) return nullptr;
    return getRGBData(x, y, w, h);
}

void CRGBPicture::fillBlack(uint8_t*, int32_t, int32_t, int32_t) {}

void CRGBPicture::copyPlanesTo(uint8_t*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                               int32_t) {}

zimra::String CRGBPicture::getShaderMainName() { return zimra::String(); }

void CRGBPicture::shrinkQuarter() {
    const int32_t newWidth = width / 4, newHeight = height / 4;
    zimra::P<zimra::IMemoryBlock> small = newRGBPictureBlock(memoryManager, int64_t(newWidth) * newHeight * 4);
    const auto* source = reinterpret_cast<const uint32_t*>(block->getData());
    auto* target = reinterpret_cast<uint32_t*>(small->getData());
    for (int32_t i = 0; i < newHeight; ++i)
        for (int32_t j = 0; j < newWidth; ++j) target[int64_t(i) * newWidth + j] = source[int64_t(4 * i) * width + 4 * j];
    width = newWidth;
    height = newHeight;
    block = small;
}

void CRGBPicture::serialize(zimra::IDataOutStream& out) const {
    picture_form::write(out, timestamp, width, height, bottomUp, block.get());
}

bool CRGBPicture::deserialize(zimra::IDataInStream& in) {
    picture_form::readHead(in, timestamp, width, height, bottomUp);
    if (!block) block = newRGBPictureBlock(memoryManager, 0);
    return block->deserialize(in);
}

}  // namespace quzo2::common
