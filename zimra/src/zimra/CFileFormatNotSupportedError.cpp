// The error of a file whose format a loader or saver cannot handle.
#include "zimra/CFileFormatNotSupportedError.h"

#include <utility>

#include "MessageText.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/IPathes.h"
#include "zimra/IURI.h"
#include "zimra/Localize.h"

namespace zimra {

CFileFormatNotSupportedError::CFileFormatNotSupportedError(P<IBase> copy, KeptCopy)
    : CFileError(String(), std::move(copy), KeptCopy{}) {
    setDescription(String("FileFormatNotSupportedError"));
    P<IURI> uri = getURI();
    if (uri) {
        const String text = localize(String("zimra.CFileFormatNotSupportedError.Desc"),
                                     String("The format of file '%FILE%' is not supported."));
        setMessage(detail::replaceAll(text, "%FILE%", get<IPathes>()->uriToPath(*uri, true)));
    } else {
        setMessage(localize(String("zimra.CFileFormatNotSupportedError.Desc.FileUnknown"),
                            String("The file format is not supported.")));
    }
}

}  // namespace zimra
