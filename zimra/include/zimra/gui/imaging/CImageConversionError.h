// The error of pixel data that cannot be brought into a wanted format.
#pragma once

#include "zimra/CError.h"
#include "zimra/String.h"

namespace zimra::gui {

class CImageConversionError : public CError {
public:
    // "Error converting image data (<details>)." or, without details, "Error converting image data."
    explicit CImageConversionError(const String& details = String());
};

}  // namespace zimra::gui
