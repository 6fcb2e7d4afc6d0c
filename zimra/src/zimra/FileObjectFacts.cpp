// What file objects of every file system answer alike: attribute flags, icons and type names by name.
#include "zimra/FileObjectFacts.h"

#include <sys/stat.h>

#include <cerrno>

#include "MessageText.h"
#include "zimra/CMimeTypeTable.h"
#include "zimra/CURI.h"
#include "zimra/IFileTypesManager.h"
#include "zimra/posix/Win32Errors.h"

namespace zimra {

namespace fileobjectfacts {

std::string extensionOf(const std::string& name) {
    const size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace fileobjectfacts

P<IURI> iconURIOfItem(const String& name, bool folder, bool open) {
    if (folder)
        return createURI(String(open ? "themeicon:folder-open" : "themeicon:folder"));
    std::string type = CMimeTypeTable().getMimeType(fileobjectfacts::extensionOf(detail::utf8Of(name)));
    if (type.empty())
        type = "application/octet-stream";
    return createURI(fromUTF8("mimeicon:" + type));
}

String typeNameOfItem(const String& name) {
    const std::string extension = fileobjectfacts::extensionOf(detail::utf8Of(name));
    if (extension.empty())
        return String(u"");
    const P<IFileType> type = getFileTypesManager()->getFileTypeForExtension(fromUTF8(extension));
    return type ? type->getDescription() : String(u"");
}

int32_t attributesOfPath(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    const size_t slash = path.find_last_not_of('/') == std::string::npos ? 0 : path.rfind('/', path.find_last_not_of('/'));
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    int32_t flags = 0;
    if (!name.empty() && name[0] == '.')
        flags |= kFileAttributeHidden;
    if ((info.st_mode & S_IWUSR) == 0)
        flags |= kFileAttributeReadOnly;
    return flags;
}

void setAttributesOfPath(const std::string& path, int32_t flags, const IURI& uri) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        posix::throwErrno(errno, String(), const_cast<IURI*>(&uri));
    mode_t mode = info.st_mode & 07777;
    if (flags & kFileAttributeReadOnly)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (mode != (info.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0)
        posix::throwErrno(errno, String(), const_cast<IURI*>(&uri));
}

}  // namespace zimra
