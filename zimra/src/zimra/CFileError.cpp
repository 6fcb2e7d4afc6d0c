// The errors about a file or folder named by a URI.
#include "zimra/CFileError.h"

#include <utility>

namespace zimra {

CFileError::CFileError(const String& message, P<IBase> copy, KeptCopy)
    : CURIError(message, std::move(copy), KeptCopy{}) {
    setDescription(String("FileError"));
}

}  // namespace zimra
