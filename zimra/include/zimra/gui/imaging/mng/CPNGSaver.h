// The writer of 32-bit RGBA PNG files, chunk by chunk through libmng.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IOutStream.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui::format::mng {

// IHDR (8 bits, truecolour with alpha, not interlaced), one IDAT compressed at zlib level 9, IEND. Failures raise
// CError with libmng's step ("Could not write IHDR chunk for png file" ...); errors of the stream pass unchanged.
class CPNGSaver : public CObject {
public:
    void save(IImage& image, IOutStream& stream);
};

}  // namespace zimra::gui::format::mng
