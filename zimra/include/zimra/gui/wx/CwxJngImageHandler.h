// A wx image handler for JNG files ("jng ImageHandler", MIME type "image/x-jng", bitmap type 1050) that reads
// through the framework's MNG/JNG loader and writes through its JNG saver.
#pragma once

#include <wx/image.h>

#include "zimra/P.h"
#include "zimra/gui/imaging/mng/CJNGSaver.h"
#include "zimra/gui/imaging/mng/CMNGLoader.h"

namespace wxjng {

inline constexpr int kJngBitmapType = 1050;

class CwxJngImageHandler : public wxImageHandler {
public:
    CwxJngImageHandler();
    ~CwxJngImageHandler() override;

    // False, with the image emptied, for data the loader cannot read (its error goes to wx's log when verbose).
    bool LoadFile(wxImage* image, wxInputStream& stream, bool verbose = true, int index = -1) override;
    // Colour and alpha; without an alpha channel the mask colour (if any) is transparent, all else opaque.
    // False when the saver fails.
    bool SaveFile(wxImage* image, wxOutputStream& stream, bool verbose = true) override;

protected:
    bool DoCanRead(wxInputStream& stream) override;

private:
    zimra::P<zimra::gui::format::mng::CMNGLoader> loader;
    zimra::P<zimra::gui::format::mng::CJNGSaver> saver;
};

// Installs a CwxJngImageHandler unless wx already has a handler for "image/x-jng".
void AddJngImageHandler();

}  // namespace wxjng
