// Pictures of 32-bit pixels (bytes blue, green, red, alpha; rows of width x 4 bytes, no padding).
#pragma once

#include <cstdint>

#include "quzo2/common/IQUZOPicture.h"
#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"

namespace quzo2::common {

// The block must already hold the pixels; the picture keeps it and the manager, which supplies every new block.
// Whole-picture requests hand out the picture's own block.
class CRGBPicture : public zimra::CObject, public virtual IQUZOPicture {
public:
    CRGBPicture(const zimra::P<zimra::IMemoryManager>& memoryManager, double timestamp,
                const zimra::P<zimra::IMemoryBlock>& block, int32_t width, int32_t height, bool bottomUp);
    ~CRGBPicture() override;

    double getTimestamp() override;
    void setTimestamp(double seconds);
    int32_t getWidth() override;
    int32_t getHeight() override;
    bool isBottomUp() override;
    // Kinds 1, 2, 3 turn the picture clockwise by 90, 180 and 270 degrees; 0 leaves it.
    void rotate(int32_t kind) override;
    zimra::P<IQUZOPicture> clone() override;
    zimra::P<zimra::IMemoryBlock> getRGBData(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void copyRGBTo(uint8_t* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t w,
                   int32_t h) override;
    zimra::P<IQUZOPicture> getRGBPicture() override;
    int32_t getPictureType() override;
    zimra::P<zimra::IMemoryBlock> getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void fillBlack(uint8_t* destination, int32_t pitch, int32_t units, int32_t rows) override;
    void copyPlanesTo(uint8_t* destination, int32_t pitch, int32_t a, int32_t b, int32_t destinationX,
                      int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t w, int32_t h) override;
    zimra::String getShaderMainName() override;
    void shrinkQuarter() override;

    // Time stamp (8-byte double), width, height (int32), bottom-up flag (one byte), then the block's own form.
    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

    zimra::P<zimra::IMemoryBlock> getMemoryBlock() const { return block; }

private:
    zimra::P<zimra::IMemoryBlock> block;
    int32_t width, height;
    double timestamp;
    zimra::P<zimra::IMemoryManager> memoryManager;
    bool bottomUp;
};

}  // namespace quzo2::common
