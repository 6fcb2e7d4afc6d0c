// The scan that reads an RGBA image's rows in place, without copying.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IImageScan.h"
#include "zimra/gui/imaging/IRGBAImage.h"

namespace zimra::gui {

// The rectangle is used as given; callers keep it inside the image. Pixels written to the image during a
// pass show in later lines; scaling or flipping the image while a scan is open leaves the scan on the old rows.
class CRGBAImageScan : public CObject, public virtual IImageScan {
public:
    explicit CRGBAImageScan(const P<IRGBAImage>& image, const CRect* rect = nullptr);

    CRect getRect() override { return rect; }
    P<IPixelFormat> getPixelFormat() override;
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineLength(int32_t plane) override;
    int32_t getLineIndex() override { return index; }
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void reset() override;

private:
    P<IRGBAImage> image;
    CRect rect;
    RGBALayout layout;
    int32_t bytesPerPixel;
    const uint8_t* line = nullptr;
    int32_t index = -1;
    int32_t lineLength;
    int32_t stride;
};

}  // namespace zimra::gui
