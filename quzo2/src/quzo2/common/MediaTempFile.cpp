// The media temporary-file suffix.
#include "quzo2/common/MediaTempFile.h"

namespace quzo2::common {

zimra::String getMediaTempFileSuffix() {
    return ".crvmediafiletmp";
}

}  // namespace quzo2::common
