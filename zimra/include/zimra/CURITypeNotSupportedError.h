// The error of a URI whose scheme an operation does not serve.
#pragma once

#include "zimra/CURIError.h"

namespace zimra {

class CURITypeNotSupportedError : public CURIError {
public:
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CURITypeNotSupportedError(const URI* uri) : CURITypeNotSupportedError(copyOf(uri), KeptCopy{}) {}
    explicit CURITypeNotSupportedError(std::nullptr_t) : CURITypeNotSupportedError(P<IBase>(), KeptCopy{}) {}

protected:
    CURITypeNotSupportedError(P<IBase> copy, KeptCopy);
};

}  // namespace zimra
