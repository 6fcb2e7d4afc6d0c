// The three times of a file as the file-system services hand them out.
#include "zimra/CFileTimes.h"

namespace zimra {

CFileTimes::CFileTimes(int64_t creation, int64_t lastAccess, int64_t lastWrite, bool utc)
    : creation(creation), lastAccess(lastAccess), lastWrite(lastWrite), utc(utc) {}

CDateTime CFileTimes::dateOf(int64_t timestamp) const {
    return utc ? CDateTime::fromUtcMilliseconds(timestamp) : CDateTime::fromLocalMilliseconds(timestamp);
}

CDateTime CFileTimes::getCreationTime() {
    return dateOf(creation);
}

CDateTime CFileTimes::getLastAccessTime() {
    return dateOf(lastAccess);
}

CDateTime CFileTimes::getLastWriteTime() {
    return dateOf(lastWrite);
}

}  // namespace zimra
