// Fuzz target: arbitrary text rasterised by the SVG loader, with a requested box from the first two bytes.
#include <cstddef>
#include <cstdint>

#include "ImageFuzzSupport.h"
#include "zimra/CException.h"
#include "zimra/CValueList.h"
#include "zimra/gui/imaging/svg/CSvgLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 || size > (1u << 18))
        return 0;
    auto options = zimra::create<zimra::CValueList>(true);
    options->setInt(zimra::String("width"), data[0]);
    options->setInt(zimra::String("height"), data[1]);
    zimra::gui::format::svg::CSvgLoader loader;
    try {
        if (zimra::P<zimra::gui::IImage> image = loader.tryLoadFromStream(
                imagefuzz::streamOf(data + 2, size - 2), zimra::PFrail<zimra::IValueList>(options.get(), false)))
            imagefuzz::touch(*image);
    } catch (const zimra::CException&) {
    }
    return 0;
}
