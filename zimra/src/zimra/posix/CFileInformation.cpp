// Size and times of a local file, as the file system hands them out.
#include "zimra/posix/CFileInformation.h"

#include <fcntl.h>

#include "LocalPaths.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/CFileTimes.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra::posix {

namespace {

int64_t millisOf(int64_t micros) {
    return micros < 0 ? 0 : micros / 1000;
}

}  // namespace

CFileInformation::CFileInformation(const IURI& uri) {
    const std::optional<std::string> path = localpaths::pathOf(uri);
    if (!path)
        throw CFileNotFoundError(&uri);
    const std::string item = localpaths::withoutTrailingSlashes(*path);
    localpaths::ItemInfo info;
    if (const int error = localpaths::describe(AT_FDCWD, item, info)) {
        localpaths::raise(error,
                          localpaths::message("zimra.CFileInformation.Failed",
                                              u"Error reading the file '%FILE%' (%MSG%).", "%FILE%",
                                              fromUTF8(item), "%MSG%", localpaths::errorText(error)),
                          &uri);
    }
    size = info.size;
    times = create<CFileTimes>(millisOf(info.creationTime), millisOf(info.accessTime), millisOf(info.writeTime), true);
}

}  // namespace zimra::posix
