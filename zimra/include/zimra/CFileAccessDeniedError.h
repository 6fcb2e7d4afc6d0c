// The error of a file that could not be opened or changed for lack of rights.
#pragma once

#include "zimra/CFileError.h"

namespace zimra {

class CFileAccessDeniedError : public CFileError {
public:
    // The translatable text "Access to the file '%FILE%' was denied." with the URI's text.
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CFileAccessDeniedError(const URI* uri) : CFileAccessDeniedError(copyOf(uri), KeptCopy{}) {}
    // The given message; "%URI%" in it becomes the URI's text, or "<uri unknown>" without a URI.
    template <class URI>
        requires std::derived_from<URI, IBase>
    CFileAccessDeniedError(const String& message, const URI* uri)
        : CFileAccessDeniedError(message, copyOf(uri), KeptCopy{}) {}
    CFileAccessDeniedError(const String& message, std::nullptr_t)
        : CFileAccessDeniedError(message, P<IBase>(), KeptCopy{}) {}
    CFileAccessDeniedError(const CFileAccessDeniedError& other) = default;

protected:
    CFileAccessDeniedError(P<IBase> copy, KeptCopy);
    CFileAccessDeniedError(const String& message, P<IBase> copy, KeptCopy);
};

}  // namespace zimra
