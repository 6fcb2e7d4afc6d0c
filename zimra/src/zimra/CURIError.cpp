// The errors about a URI.
#include "zimra/CURIError.h"

#include <utility>

#include "MessageText.h"

namespace zimra {

CURIError::CURIError(const String& message, P<IBase> copy, KeptCopy)
    : CError(String(), String()), uri(std::move(copy)) {
    if (!message->isNull())
        setMessage(detail::replaceAll(message, "%URI%", getURIText()));
}

String CURIError::getURIText() const {
    return uri ? uri->toString() : String("<uri unknown>");
}

}  // namespace zimra
