// The version and readable name of the running operating system.
#include "zimra/COSVersionInfo.h"

namespace zimra {

COSVersionInfo::COSVersionInfo(const String& name, int32_t major, int32_t minor, int32_t build, int32_t revision)
    : CVersion(major, minor, build, revision), name(name) {}

}  // namespace zimra
