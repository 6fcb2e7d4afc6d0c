// The error of libmng failing.
#include "zimra/gui/imaging/mng/CMNGError.h"

namespace zimra::gui::format::mng {

CMNGError::CMNGError(int32_t code, const String& message) : CError(message, String("MNG Error")), code(code) {}

}  // namespace zimra::gui::format::mng
