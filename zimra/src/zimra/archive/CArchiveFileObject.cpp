// An entry to be written into an archive.
#include "zimra/archive/CArchiveFileObject.h"

#include "zimra/ITimeManager.h"
#include "zimra/CGlobalObjFactory.h"

namespace zimra::archive {

CArchiveFileObject::CArchiveFileObject(const IURI& uri, const String& comment, int64_t time)
    : uri(uri.clone()), name(uri.getName()), comment(comment), time(time) {
    if (this->time == -1)
        this->time = get<ITimeManager>()->nowMicros();
}

CArchiveFileObject::~CArchiveFileObject() = default;

bool CArchiveFileObject::isFile() { return !uri->isFolderPath(); }

bool CArchiveFileObject::isFolder() { return uri->isFolderPath(); }

P<IURI> CArchiveFileObject::getURI() { return uri->clone(); }

}  // namespace zimra::archive
