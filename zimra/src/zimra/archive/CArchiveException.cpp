// The archive error.
#include "zimra/archive/CArchiveException.h"

namespace zimra::archive {

CArchiveException::CArchiveException(const String& message, const String& description)
    : CException(message, description) {}

}  // namespace zimra::archive
