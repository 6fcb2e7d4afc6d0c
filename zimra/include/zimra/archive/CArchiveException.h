// The error of the archive readers and writers.
#pragma once

#include "zimra/CException.h"

namespace zimra::archive {

// The zip classes use the description "zimra.archive.zip.exception", the format-neutral entry object
// "zimra.archive.exception".
class CArchiveException : public CException {
public:
    explicit CArchiveException(const String& message,
                               const String& description = String("zimra.archive.zip.exception"));
};

}  // namespace zimra::archive
