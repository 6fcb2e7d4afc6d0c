// A scan that resamples another scan to a target size while it is read, with bilinear interpolation in
// integer arithmetic.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IImageScan.h"

namespace zimra::gui {

// At the source's own size every call but getRect goes to the source. Otherwise lines come in 8-bit RGB(A)
// (the source's own format when it already is one, else a converter's) and each is computed once, when asked
// for; a source line is copied at most once while the target walks downwards. A source that needs a conversion
// that does not exist raises CImageConversionError from the constructor.
class CScalingImageScan : public CObject, public virtual IImageScan {
public:
    CScalingImageScan(const P<IImageScan>& source, int32_t width, int32_t height);

    CRect getRect() override { return CRect(0, 0, targetWidth, targetHeight); }
    P<IPixelFormat> getPixelFormat() override;
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineLength(int32_t plane) override;
    int32_t getLineIndex() override;
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void reset() override;

private:
    void computeLine();
    const uint8_t* seekSource(int32_t line);

    P<IImageScan> source;
    int32_t targetWidth;
    int32_t targetHeight;
    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    RGBALayout format;
    int32_t index = -1;
    int32_t heldLine = -1;
    std::unique_ptr<uint8_t[]> copyBuffer;
    std::unique_ptr<uint8_t[]> outputBuffer;
    bool lineComputed = false;
    bool scaling = false;
};

}  // namespace zimra::gui
