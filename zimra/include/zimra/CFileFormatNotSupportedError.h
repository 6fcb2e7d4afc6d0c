// The error of a file whose format a loader or saver cannot handle.
#pragma once

#include <cstddef>

#include "zimra/CFileError.h"

namespace zimra {

class CFileFormatNotSupportedError : public CFileError {
public:
    // "The file format is not supported."
    explicit CFileFormatNotSupportedError(std::nullptr_t = nullptr)
        : CFileFormatNotSupportedError(P<IBase>(), KeptCopy{}) {}
    // "The format of file '%FILE%' is not supported." with the URI as a local path (other URIs as their
    // text); the error keeps a copy of the URI.
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CFileFormatNotSupportedError(const URI* uri) : CFileFormatNotSupportedError(copyOf(uri), KeptCopy{}) {}

protected:
    CFileFormatNotSupportedError(P<IBase> copy, KeptCopy);
};

}  // namespace zimra
