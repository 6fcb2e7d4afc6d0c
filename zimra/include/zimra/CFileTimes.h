// The three times of a file as the file-system services hand them out.
#pragma once

#include "zimra/CObject.h"
#include "zimra/IFileTimes.h"

namespace zimra {

// The dates read the timestamps as UTC when utc is set, else as local time.
class CFileTimes : public CObject, public virtual IFileTimes {
public:
    CFileTimes(int64_t creation, int64_t lastAccess, int64_t lastWrite, bool utc);

    CDateTime getCreationTime() override;
    CDateTime getLastAccessTime() override;
    CDateTime getLastWriteTime() override;
    int64_t getCreationTimestamp() override { return creation; }
    int64_t getLastAccessTimestamp() override { return lastAccess; }
    int64_t getLastWriteTimestamp() override { return lastWrite; }
    bool isUtc() const { return utc; }

protected:
    CDateTime dateOf(int64_t timestamp) const;

    int64_t creation;
    int64_t lastAccess;
    int64_t lastWrite;
    bool utc;
};

}  // namespace zimra
