// The error of a volume id that no file system knows.
#include "zimra/CInvalidVolumeIDError.h"

#include "MessageText.h"

namespace zimra {

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeId)
    : CError(fromUTF8("Invalid volume id: " + detail::utf8Of(volumeId)), String("Invalid Volume ID Error")) {}

}  // namespace zimra
