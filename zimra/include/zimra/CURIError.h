// The errors about a URI: they keep their own copy of the URI and can put its text into the message.
#pragma once

#include <concepts>
#include <cstddef>

#include "zimra/CError.h"

namespace zimra {

class IURI;

// The URI is passed as a plain pointer that the error does not release; the error keeps a copy made through
// the URI's clone. The URI forms are templates so that only their callers, who hold a URI, need IURI whole.
class CURIError : public CError {
public:
    // A null message keeps "Unspecified error"; otherwise every "%URI%" is replaced by the URI's text, or by
    // "<uri unknown>" without a URI.
    template <class URI>
        requires std::derived_from<URI, IBase>
    CURIError(const String& message, const URI* uri) : CURIError(message, copyOf(uri), KeptCopy{}) {}
    CURIError(const String& message, std::nullptr_t) : CURIError(message, P<IBase>(), KeptCopy{}) {}

    // A new reference to the kept copy, or null.
    template <class URI = IURI>
    P<URI> getURI() const {
        return P<URI>(dynamic_cast<URI*>(uri.get()));
    }

protected:
    struct KeptCopy {};
    CURIError(const String& message, P<IBase> copy, KeptCopy);

    template <class URI>
    static P<IBase> copyOf(const URI* uri) {
        return uri ? P<IBase>(uri->clone()) : P<IBase>();
    }

    // The kept URI's text, or "<uri unknown>".
    String getURIText() const;
    bool hasURI() const { return uri.get() != nullptr; }

private:
    P<IBase> uri;
};

}  // namespace zimra
