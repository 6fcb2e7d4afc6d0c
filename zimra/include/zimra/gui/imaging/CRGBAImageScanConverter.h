// The scan that converts the lines of an RGBA source scan into another RGBA format through lookup tables.
#pragma once

#include <cstdint>
#include <memory>

#include "zimra/CObject.h"
#include "zimra/gui/imaging/CRGBAPixelFormat.h"
#include "zimra/gui/imaging/IImageScan.h"
#include "zimra/gui/imaging/IRGBAPixelFormat.h"

namespace zimra::gui {

// Each line is converted once, when it is first asked for. A source format that is no RGBA format raises
// CCastError; formats whose channels exceed 8 bits or lie outside the pixel raise CInvalidArgError.
class CRGBAImageScanConverter : public CObject, public virtual IImageScan {
public:
    CRGBAImageScanConverter(const P<IImageScan>& source, const IRGBAPixelFormat& target);
    ~CRGBAImageScanConverter() override;
    CRGBAImageScanConverter(const CRGBAImageScanConverter&) = delete;
    CRGBAImageScanConverter& operator=(const CRGBAImageScanConverter&) = delete;

    CRect getRect() override { return source->getRect(); }
    P<IPixelFormat> getPixelFormat() override;
    const uint8_t* getLine(int32_t plane) override;
    int32_t getLineLength(int32_t plane) override;
    int32_t getLineIndex() override { return source->getLineIndex(); }
    bool nextLine() override;
    int32_t skipLines(int32_t count) override;
    void reset() override;

private:
    void convertLine();

    P<IImageScan> source;
    RGBALayout target;
    int32_t width;
    int32_t lineLength;
    std::unique_ptr<uint8_t[]> lineBuffer;
    bool lineConverted = false;
    int32_t sourceBytesPerPixel;
    int32_t targetBytesPerPixel;
    int32_t targetOffsets[4];
    int32_t sourceOffsets[4];
    uint32_t sourceMasks[4];
    const uint32_t* tables[4];
    std::unique_ptr<uint32_t[]> ownedTables[4];
};

}  // namespace zimra::gui
