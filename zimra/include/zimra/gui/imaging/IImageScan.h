// Line-by-line access to the pixels of a rectangle, from the top line down.
#pragma once

#include <cstdint>

#include "zimra/CRect.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/gui/imaging/IPixelFormat.h"

namespace zimra::gui {

// A scan stands before line 0 (index -1) until the first nextLine. A line is `width` pixels of the scan's
// format without padding; the address getLine gives stays valid until the scan moves. Plane numbers other
// than 0 raise CInvalidArgError.
class IImageScan : public virtual IBase {
public:
    virtual CRect getRect() = 0;
    virtual P<IPixelFormat> getPixelFormat() = 0;
    virtual const uint8_t* getLine(int32_t plane) = 0;
    virtual int32_t getLineLength(int32_t plane) = 0;
    virtual int32_t getLineIndex() = 0;
    // False, without moving, when the current line is the last.
    virtual bool nextLine() = 0;
    // Moves forward by up to `count` lines and answers how many it moved.
    virtual int32_t skipLines(int32_t count) = 0;
    virtual void reset() = 0;
};

}  // namespace zimra::gui
