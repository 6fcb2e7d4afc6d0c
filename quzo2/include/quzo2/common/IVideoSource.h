// A source of pictures.
#pragma once

#include <cstdint>

#include "quzo2/common/IQUZOPicture.h"
#include "quzo2/common/ISource.h"

namespace quzo2::common {

class IVideoSource : public virtual ISource {
public:
    virtual void setMaxSize(int32_t width, int32_t height) = 0;
    virtual int32_t getWidth() = 0;
    virtual int32_t getHeight() = 0;
    virtual double peekNextPictureTimestamp() = 0;
    // Null at the end of the pictures.
    virtual zimra::P<IQUZOPicture> getNextPicture() = 0;
    virtual int32_t getPixelAspectNum() = 0;
    virtual int32_t getPixelAspectDen() = 0;
    // An extra rotation in quarter turns that the interface keeps itself.
    virtual int32_t getRotation() { return rotation; }
    virtual void setRotation(int32_t quarterTurns) { rotation = quarterTurns; }
    virtual double getFrameDuration() = 0;
    virtual int32_t getFrameRateNum() = 0;
    virtual int32_t getFrameRateDen() = 0;

private:
    int32_t rotation = 0;
};

}  // namespace quzo2::common
