// The exception of a buffer that cannot be allocated.
#include "zimra/COutOfmemoryException.h"

namespace zimra {

COutOfmemoryException::COutOfmemoryException(const String& message)
    : CException(message->isEmpty() ? String("Unspecified error") : message, String("OutOfMemory")) {}

}  // namespace zimra
