// The errors about a file or folder named by a URI.
#pragma once

#include "zimra/CURIError.h"

namespace zimra {

class CFileError : public CURIError {
public:
    // The message as for CURIError, under the description "FileError".
    template <class URI>
        requires std::derived_from<URI, IBase>
    CFileError(const String& message, const URI* uri) : CFileError(message, copyOf(uri), KeptCopy{}) {}
    CFileError(const String& message, std::nullptr_t) : CFileError(message, P<IBase>(), KeptCopy{}) {}

protected:
    CFileError(const String& message, P<IBase> copy, KeptCopy);
};

}  // namespace zimra
