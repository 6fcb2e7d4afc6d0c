// Recognising an archive part file and reading its header, with a password for encrypted archives.
#pragma once

#include "backupsyncerlib/archive/CArchiveHeader.h"

#include <string>

namespace crvarc {

struct ArchiveFileFlags {
    bool encrypted = false;
    bool valid = false;
};

bool isArchiveFile(const std::string& path, const char* signature, ArchiveFileFlags& flags);
// Null password: the file must be a plain archive part. False on any error or a wrong password.
bool readArchiveHeader(CArchiveHeader& header, const std::string& path, const char* signature, const char* password);

}  // namespace crvarc
