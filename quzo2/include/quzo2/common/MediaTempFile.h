// The suffix by which the media framework's temporary files are recognised (and cleaned up at start).
#pragma once

#include "zimra/String.h"

namespace quzo2::common {

// ".crvmediafiletmp"
zimra::String getMediaTempFileSuffix();

}  // namespace quzo2::common
