// The one operation the file-system interface implements itself: copying is optional for file systems.
#include "zimra/IFileSystem.h"

#include "zimra/CMethodNotImplementedError.h"

namespace zimra {

void IFileSystem::copyFile(const IURI&, const IURI&, bool, ICopyFileProgessListener*) {
    throw CMethodNotImplementedError(String("IFileSystem::copyFile"), this);
}

}  // namespace zimra
