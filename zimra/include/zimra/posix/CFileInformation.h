// Size and times of a local file, as the file system hands them out.
#pragma once

#include <cstdint>

#include "zimra/CObject.h"
#include "zimra/IFileInformation.h"
#include "zimra/IFileTimes.h"
#include "zimra/IURI.h"
#include "zimra/P.h"

namespace zimra::posix {

// Files here carry no version resource, so hasFileVersion is false. Times are milliseconds since
// 1900-01-01 UTC, 0 where the file system keeps none.
class CFileInformation : public CObject, public virtual IFileInformation {
public:
    // CFileNotFoundError when the file does not exist.
    explicit CFileInformation(const IURI& uri);

    bool hasFileVersion() const { return false; }
    int64_t getSize() const { return size; }
    P<IFileTimes> getFileTimes() const { return times; }

private:
    int64_t size = 0;
    P<IFileTimes> times;
};

}  // namespace zimra::posix
