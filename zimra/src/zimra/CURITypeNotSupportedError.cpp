// The error of a URI whose scheme an operation does not serve.
#include "zimra/CURITypeNotSupportedError.h"

#include <utility>

#include "MessageText.h"

namespace zimra {

CURITypeNotSupportedError::CURITypeNotSupportedError(P<IBase> copy, KeptCopy)
    : CURIError(String(), std::move(copy), KeptCopy{}) {
    if (hasURI())
        setMessage(fromUTF8("This type of URI ('" + detail::utf8Of(getURIText()) + "') is not supported."));
    else
        setMessage(String("This type URI is not supported."));
}

}  // namespace zimra
