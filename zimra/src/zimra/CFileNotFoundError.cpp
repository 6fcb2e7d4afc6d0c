// The error of a file that does not exist.
#include "zimra/CFileNotFoundError.h"

#include <utility>

#include "MessageText.h"
#include "zimra/Localize.h"

namespace zimra {

CFileNotFoundError::CFileNotFoundError(P<IBase> copy, KeptCopy)
    : CFileError(String(), std::move(copy), KeptCopy{}) {
    setDescription(String("FileNotFoundError"));
    const String text = localize(String("zimra.CFileNotFoundError.Desc"), String("The file '%FILE%' was not found."));
    setMessage(detail::replaceAll(text, "%FILE%", getURIText()));
}

CFileNotFoundError::CFileNotFoundError(const String& message, P<IBase> copy, KeptCopy)
    : CFileError(String(), std::move(copy), KeptCopy{}) {
    setDescription(String("FileNotFoundError"));
    setMessage(message);
}

}  // namespace zimra
