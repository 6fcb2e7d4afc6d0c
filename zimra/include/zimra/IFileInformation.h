// Details of a file, as the file systems hand them out.
#pragma once

#include "zimra/IBase.h"

namespace zimra {

// The file-system manager only passes these objects on; their operations come with the file systems.
class IFileInformation : public virtual IBase {};

}  // namespace zimra
