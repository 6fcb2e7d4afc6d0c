// The error of a missing sub-system, factory or other object.
#include "zimra/CNoSuchObjectError.h"

namespace zimra {

CNoSuchObjectError::CNoSuchObjectError(const String& message)
    : CError(message->isEmpty() ? String("No such object.") : message, String()) {}

}  // namespace zimra
