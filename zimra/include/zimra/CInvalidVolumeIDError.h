// The error of a volume id that no file system knows.
#pragma once

#include "zimra/CError.h"

namespace zimra {

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeId);
};

}  // namespace zimra
