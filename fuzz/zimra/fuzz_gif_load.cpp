// Fuzz target: arbitrary bytes decoded by the GIF loader.
#include <cstddef>
#include <cstdint>

#include "ImageFuzzSupport.h"
#include "zimra/CException.h"
#include "zimra/gui/imaging/gif/CGIFImageLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    zimra::gui::format::gif::CGIFImageLoader loader;
    try {
        if (zimra::P<zimra::gui::IImage> image = loader.tryLoadFromStream(imagefuzz::streamOf(data, size),
                                                                           zimra::PFrail<zimra::IValueList>()))
            imagefuzz::touch(*image);
    } catch (const zimra::CException&) {
    }
    return 0;
}
