// The error of a file whose format a loader or saver cannot handle.
#include "zimra/CFileFormatNotSupportedError.h"

#include <utility>

#include "MessageText.h"
#include "zimra/IURI.h"
#include "zimra/Localize.h"

namespace zimra {

namespace {

// The user knows files by their paths: a local file URI is shown as its decoded path.
String fileTextOf(const IURI& uri) {
    if (uri.isScheme(String("file")) && uri.hasPath() && (!uri.hasHost() || uri.getHost()->isEmpty()))
        return uri.getPath();
    return uri.toString();
}

}  // namespace

CFileFormatNotSupportedError::CFileFormatNotSupportedError(P<IBase> copy, KeptCopy)
    : CFileError(String(), std::move(copy), KeptCopy{}) {
    setDescription(String("FileFormatNotSupportedError"));
    P<IURI> uri = getURI();
    if (uri) {
        const String text = localize(String("zimra.CFileFormatNotSupportedError.Desc"),
                                     String("The format of file '%FILE%' is not supported."));
        setMessage(detail::replaceAll(text, "%FILE%", fileTextOf(*uri)));
    } else {
        setMessage(localize(String("zimra.CFileFormatNotSupportedError.Desc.FileUnknown"),
                            String("The file format is not supported.")));
    }
}

}  // namespace zimra
