// The error of libmng failing on a PNG, JNG or MNG file, with libmng's error code.
#pragma once

#include <cstdint>

#include "zimra/CError.h"

namespace zimra::gui::format::mng {

class CMNGError : public CError {
public:
    // The message is libmng's error text; the description "MNG Error".
    CMNGError(int32_t code, const String& message);
    int32_t getCode() const { return code; }

private:
    int32_t code;
};

}  // namespace zimra::gui::format::mng
