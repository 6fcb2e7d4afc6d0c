// The base of the stream errors: a URI error with an empty description.
#pragma once

#include <cstddef>

#include "zimra/CURIError.h"

namespace zimra {

class CStreamError : public CURIError {
public:
    template <class URI>
        requires std::derived_from<URI, IBase>
    CStreamError(const String& message, const URI* uri) : CStreamError(message, copyOf(uri), KeptCopy{}) {}
    explicit CStreamError(const String& message, std::nullptr_t = nullptr)
        : CStreamError(message, P<IBase>(), KeptCopy{}) {}

protected:
    CStreamError(const String& message, P<IBase> copy, KeptCopy);
};

}  // namespace zimra
