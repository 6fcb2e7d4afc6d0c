// The writer of JNG files: the colour as one JPEG, the alpha as a second greyscale JPEG.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IOutStream.h"
#include "zimra/gui/imaging/IImage.h"

namespace zimra::gui::format::mng {

// Failures raise CMNGError ("CJNGSaver error in line <step>" with libmng's code, or libjpeg's text); errors of the
// stream pass unchanged.
class CJNGSaver : public CObject {
public:
    // The JPEG quality of the colour data (the alpha is always written at 90).
    explicit CJNGSaver(int32_t quality = 90) : quality(quality) {}
    void save(IImage& image, IOutStream& stream);

    // The stream handed to libmng as user data.
    class CUserData : public CObject {
    public:
        explicit CUserData(IOutStream& stream) : stream(stream) {}
        IOutStream& stream;
    };

private:
    int32_t quality;
};

}  // namespace zimra::gui::format::mng
