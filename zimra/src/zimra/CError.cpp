// The base of the framework's errors.
#include "zimra/CError.h"

namespace zimra {

CError::CError(const String& message, const String& description)
    : CException(message->isNull() ? String("Unspecified error") : message,
                 description->isNull() ? String("Error") : description) {}

}  // namespace zimra
