// The error of damaged data in a file or stream.
#pragma once

#include <cstddef>

#include "zimra/CFileError.h"

namespace zimra {

class CFileCorruptedError : public CFileError {
public:
    // "The file is corrupted."
    explicit CFileCorruptedError(std::nullptr_t = nullptr) : CFileCorruptedError(P<IBase>(), KeptCopy{}) {}
    // "The file '<uri>' is corrupted."; the error keeps a copy of the URI.
    template <class URI>
        requires std::derived_from<URI, IBase>
    explicit CFileCorruptedError(const URI* uri) : CFileCorruptedError(copyOf(uri), KeptCopy{}) {}

protected:
    CFileCorruptedError(P<IBase> copy, KeptCopy);
};

}  // namespace zimra
