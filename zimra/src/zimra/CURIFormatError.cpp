// The error of a URI whose text breaks its scheme's rules.
#include "zimra/CURIFormatError.h"

#include <utility>

#include "MessageText.h"

namespace zimra {

CURIFormatError::CURIFormatError(P<IBase> copy, KeptCopy) : CURIError(String(), std::move(copy), KeptCopy{}) {
    if (hasURI())
        setMessage(fromUTF8("The URI ('" + detail::utf8Of(getURIText()) + "') has an invalid format."));
    else
        setMessage(String("The URI has an invalid format."));
}

}  // namespace zimra
