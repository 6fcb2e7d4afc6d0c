// Pictures in planar YUV 4:2:0 (BT.601, limited range): the Y plane, then Cr, then Cb, each chroma plane of half
// the width and half the height. Width and height are even.
#pragma once

#include <cstdint>

#include "quzo2/common/CRGBPicture.h"
#include "quzo2/common/IQUZOPicture.h"
#include "zimra/CObject.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/IMemoryManager.h"

namespace quzo2::common {

// RGB requests are answered by an RGB copy made on the first of them and kept (not refreshed when the block's
// bytes change elsewhere).
class CYV12Picture : public zimra::CObject, public virtual IQUZOPicture {
public:
    CYV12Picture(const zimra::P<zimra::IMemoryManager>& memoryManager, double timestamp,
                 const zimra::P<zimra::IMemoryBlock>& block, int32_t width, int32_t height, bool bottomUp);
    ~CYV12Picture() override;

    double getTimestamp() override;
    void setTimestamp(double seconds);
    int32_t getWidth() override;
    int32_t getHeight() override;
    bool isBottomUp() override;
    // Only RGB pictures turn.
    void rotate(int32_t kind) override;
    zimra::P<IQUZOPicture> clone() override;
    zimra::P<zimra::IMemoryBlock> getRGBData(int32_t x, int32_t y, int32_t w, int32_t h) override;
    void copyRGBTo(uint8_t* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t w,
                   int32_t h) override;
    zimra::P<IQUZOPicture> getRGBPicture() override;
    int32_t getPictureType() override;
    // Planes 0 (Y), 1 (Cr), 2 (Cb); an odd w throws CQUZOError. Whole-picture planes are views of the block.
    zimra::P<zimra::IMemoryBlock> getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t w, int32_t h) override;
    void fillBlack(uint8_t* destination, int32_t pitch, int32_t units, int32_t rows) override;
    void copyPlanesTo(uint8_t* destination, int32_t pitch, int32_t a, int32_t b, int32_t destinationX,
                      int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t w, int32_t h) override;
    zimra::String getShaderMainName() override;
    void shrinkQuarter() override;

    void serialize(zimra::IDataOutStream& out) const override;
    bool deserialize(zimra::IDataInStream& in) override;

    zimra::P<zimra::IMemoryBlock> getMemoryBlock() const { return block; }

private:
    CRGBPicture& rgb();

    zimra::P<zimra::IMemoryManager> memoryManager;
    double timestamp;
    zimra::P<zimra::IMemoryBlock> block;
    int32_t width, height;
    bool bottomUp;
    zimra::P<CRGBPicture> rgbCache;
};

}  // namespace quzo2::common
