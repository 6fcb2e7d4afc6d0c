// A volume of a file system, as the file systems hand it out.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

// The file-system manager only passes volumes on; their operations come with the file systems' volume
// classes.
class IFileSystemVolume : public virtual IBase {};

}  // namespace zimra
