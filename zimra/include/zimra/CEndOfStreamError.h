// The error of a read or skip that needs more bytes than the stream holds.
#pragma once

#include "zimra/CStreamError.h"

namespace zimra {

class CEndOfStreamError : public CStreamError {
public:
    // "Unexpected end of data stream."
    CEndOfStreamError();
    // The message names the URI; the error keeps a copy of it.
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CEndOfStreamError(const URI* uri) : CEndOfStreamError(copyOf(uri), KeptCopy{}) {}

private:
    CEndOfStreamError(P<IBase> copy, KeptCopy);
};

}  // namespace zimra
