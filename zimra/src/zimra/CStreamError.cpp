// The stream errors: fixed English texts, no description.
#include "zimra/CStreamError.h"

#include <utility>

#include "zimra/CEndOfStreamError.h"
#include "zimra/CStreamClosedError.h"

namespace zimra {

CStreamError::CStreamError(const String& message, P<IBase> copy, KeptCopy)
    : CURIError(message, std::move(copy), KeptCopy{}) {
    setDescription(String(""));
}

CEndOfStreamError::CEndOfStreamError() : CStreamError(String("Unexpected end of data stream."), nullptr) {}

CEndOfStreamError::CEndOfStreamError(P<IBase> copy, KeptCopy)
    : CStreamError(copy ? String("Unexpected end of data stream (uri: '%URI%').")
                        : String("Unexpected end of data stream."),
                   copy, KeptCopy{}) {}

CStreamClosedError::CStreamClosedError() : CStreamError(String("The stream has been closed."), nullptr) {}

}  // namespace zimra
