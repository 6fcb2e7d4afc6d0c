// One decoded video frame as sources hand it to writers: its size, time stamp, layout and pixels.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/ISerializable.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

// Picture type numbers: 1 RGB (bytes blue, green, red, alpha), 2 YUY2, 3 NV12, 4 YV12 (planes Y, Cr, Cb).
class IQUZOPicture : public virtual zimra::IBase, public virtual zimra::ISerializable {
public:
    static constexpr int32_t kTypeRGB = 1;
    static constexpr int32_t kTypeYUY2 = 2;
    static constexpr int32_t kTypeNV12 = 3;
    static constexpr int32_t kTypeYV12 = 4;

    virtual double getTimestamp() = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual bool isBottomUp() = 0;
    virtual void rotate(int32_t kind) = 0;
    virtual zimra::P<IQUZOPicture> clone() = 0;
    virtual zimra::P<zimra::IMemoryBlock> getRGBData(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
    virtual void copyRGBTo(uint8_t* destination, int32_t destinationPitch, int32_t x, int32_t y, int32_t w,
                           int32_t h) = 0;
    // The picture as an RGB picture (type 1): itself for RGB pictures, a converted copy for the others.
    virtual zimra::P<IQUZOPicture> getRGBPicture() = 0;
    virtual int32_t getPictureType() = 0;
    // The native samples of one plane of the rectangle; empty for a plane the layout does not have.
    virtual zimra::P<zimra::IMemoryBlock> getImagePlane(int32_t plane, int32_t x, int32_t y, int32_t w,
                                                        int32_t h) = 0;
    virtual void fillBlack(uint8_t* destination, int32_t pitch, int32_t units, int32_t rows) = 0;
    virtual void copyPlanesTo(uint8_t* destination, int32_t pitch, int32_t a, int32_t b, int32_t destinationX,
                              int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t w, int32_t h) = 0;
    virtual zimra::String getShaderMainName() = 0;
    virtual void shrinkQuarter() = 0;
};

}  // namespace quzo2::common
