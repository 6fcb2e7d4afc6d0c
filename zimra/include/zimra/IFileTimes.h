// The creation, last-access and last-write times of a file.
#pragma once

#include <cstdint>

#include "zimra/CDateTime.h"
#include "zimra/IBase.h"

namespace zimra {

// Timestamps are milliseconds of the time manager's base.
class IFileTimes : public virtual IBase {
public:
    virtual CDateTime getCreationTime() = 0;
    virtual CDateTime getLastAccessTime() = 0;
    virtual CDateTime getLastWriteTime() = 0;
    virtual int64_t getCreationTimestamp() = 0;
    virtual int64_t getLastAccessTimestamp() = 0;
    virtual int64_t getLastWriteTimestamp() = 0;
};

}  // namespace zimra
