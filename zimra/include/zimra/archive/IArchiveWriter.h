// Packs entries (an archive path plus the content stream) into one archive.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/archive/IArchiveFileObject.h"

namespace zimra::archive {

class IArchiveWriter : public virtual IBase {
public:
    // Writes the whole archive; a failure is thrown, never delivered as a shorter archive.
    virtual void write(const P<IOutStream>& out) = 0;
    virtual void writeToUri(const IURI& uri) = 0;
    virtual String getMimeType() = 0;
    // Adding under an entry object already present replaces its stream.
    virtual void addStream(const P<IArchiveFileObject>& entry, const P<IInStream>& in) = 0;
    virtual void addUri(const P<IArchiveFileObject>& entry, const IURI& uri) = 0;
    virtual void addEmpty(const P<IArchiveFileObject>& entry) = 0;
};

}  // namespace zimra::archive
