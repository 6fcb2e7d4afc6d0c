// The error of a file that does not exist; its message is a user text and may be translated.
#pragma once

#include "zimra/CFileError.h"

namespace zimra {

class CFileNotFoundError : public CFileError {
public:
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CFileNotFoundError(const URI* uri) : CFileNotFoundError(copyOf(uri), KeptCopy{}) {}
    explicit CFileNotFoundError(std::nullptr_t) : CFileNotFoundError(P<IBase>(), KeptCopy{}) {}
    // The given text is the message, unchanged.
    template <class URI>
        requires std::derived_from<URI, IBase>
    CFileNotFoundError(const String& message, const URI* uri) : CFileNotFoundError(message, copyOf(uri), KeptCopy{}) {}
    CFileNotFoundError(const String& message, std::nullptr_t)
        : CFileNotFoundError(message, P<IBase>(), KeptCopy{}) {}

protected:
    CFileNotFoundError(P<IBase> copy, KeptCopy);
    CFileNotFoundError(const String& message, P<IBase> copy, KeptCopy);
};

}  // namespace zimra
