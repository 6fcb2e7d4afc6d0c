// The error of damaged data in a file or stream.
#include "zimra/CFileCorruptedError.h"

namespace zimra {

CFileCorruptedError::CFileCorruptedError(P<IBase> copy, KeptCopy)
    : CFileError(copy ? String("The file '%URI%' is corrupted.") : String("The file is corrupted."), copy,
                 KeptCopy{}) {}

}  // namespace zimra
