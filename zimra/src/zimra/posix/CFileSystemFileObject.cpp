// One local file or folder named by a "file" URI, as the system described it when the object was made.
#include "zimra/posix/CFileSystemFileObject.h"

#include <fcntl.h>

#include <cerrno>

#include "LocalPaths.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/FileObjectFacts.h"
#include "zimra/posix/Win32Errors.h"
#include "zimra/Create.h"
#include "zimra/MessageText.h"

namespace zimra::posix {

CFileSystemFileObject::CFileSystemFileObject(const IURI& source) : uri(source.clone()) {
    const std::optional<std::string> path = localpaths::pathOf(source);
    if (!path)
        throw CFileNotFoundError(&source);
    const std::string item = localpaths::withoutTrailingSlashes(*path);
    localpaths::ItemInfo info;
    if (const int error = localpaths::describe(AT_FDCWD, item, info)) {
        localpaths::raise(error,
                          localpaths::message("zimra.CFileSystemFileObject.Failed",
                                              u"Error reading the file '%FILE%' (%MSG%).", "%FILE%",
                                              fromUTF8(item), "%MSG%", localpaths::errorText(error)),
                          &source);
    }
    this->path = item;
    attributes = attributesOfPath(item);
    const size_t slash = item.rfind('/');
    name = fromUTF8(item == "/" || slash == std::string::npos ? item : item.substr(slash + 1));
    folder = info.folder;
    size = info.size;
    accessTime = info.accessTime;
    writeTime = info.writeTime;
    creationTime = info.creationTime;
}

P<IURI> CFileSystemFileObject::getURI() {
    return uri->clone();
}

void CFileSystemFileObject::setCreatedTimeMicros(int64_t) {
    throwErrno(EOPNOTSUPP, String("Error setting the creation time (%ERRORDESC%)."));
}

void CFileSystemFileObject::setAttributes(int32_t flags) {
    setAttributesOfPath(path, flags, *uri);
    attributes = attributesOfPath(path);
}

P<IURI> CFileSystemFileObject::getIconURI(bool open) { return iconURIOfItem(name, folder, open); }

String CFileSystemFileObject::getTypeName() { return folder ? String(u"") : typeNameOfItem(name); }

}  // namespace zimra::posix
