// The error of a file that could not be opened or changed for lack of rights.
#include "zimra/CFileAccessDeniedError.h"

#include <utility>

#include "MessageText.h"
#include "zimra/Localize.h"

namespace zimra {

CFileAccessDeniedError::CFileAccessDeniedError(P<IBase> copy, KeptCopy)
    : CFileError(String(), std::move(copy), KeptCopy{}) {
    setDescription(String("FileAccessDeniedError"));
    const String text =
        localize(String("zimra.CFileAccessDeniedError.Desc"), String("Access to the file '%FILE%' was denied."));
    setMessage(detail::replaceAll(text, "%FILE%", getURIText()));
}

CFileAccessDeniedError::CFileAccessDeniedError(const String& message, P<IBase> copy, KeptCopy)
    : CFileError(message, std::move(copy), KeptCopy{}) {
    setDescription(String("FileAccessDeniedError"));
}

}  // namespace zimra
