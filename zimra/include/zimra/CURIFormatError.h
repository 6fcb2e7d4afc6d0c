// The error of a URI whose text breaks its scheme's rules.
#pragma once

#include "zimra/CURIError.h"

namespace zimra {

class CURIFormatError : public CURIError {
public:
    // "The URI ('<text>') has an invalid format.", or "The URI has an invalid format." without a URI.
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CURIFormatError(const URI* uri) : CURIFormatError(copyOf(uri), KeptCopy{}) {}
    explicit CURIFormatError(std::nullptr_t) : CURIFormatError(P<IBase>(), KeptCopy{}) {}

protected:
    CURIFormatError(P<IBase> copy, KeptCopy);
};

}  // namespace zimra
