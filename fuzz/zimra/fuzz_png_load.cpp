// Fuzz target: arbitrary bytes read as a PNG, JNG or MNG image and played as an animation for a few frames.
#include <cstddef>
#include <cstdint>

#include "ImageFuzzSupport.h"
#include "zimra/CException.h"
#include "zimra/gui/imaging/mng/CMNGLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20))
        return 0;
    zimra::gui::format::mng::CMNGLoader loader;
    try {
        if (zimra::P<zimra::gui::IImage> image = loader.tryLoadFromStream(imagefuzz::streamOf(data, size),
                                                                           zimra::PFrail<zimra::IValueList>()))
            imagefuzz::touch(*image);
    } catch (const zimra::CException&) {
    }
    try {
        zimra::P<zimra::gui::IAnimation> animation =
            loader.tryLoadAnimationFromStream(imagefuzz::streamOf(data, size), zimra::PFrail<zimra::IValueList>());
        if (animation) {
            zimra::P<zimra::gui::IAnimationState> state = animation->createState();
            for (int frame = 0; frame < 8 && state->advance(); ++frame)
                (void)state->getDelay();
            if (zimra::P<zimra::gui::IImage> image = state->getImage())
                imagefuzz::touch(*image);
        }
    } catch (const zimra::CException&) {
    }
    return 0;
}
