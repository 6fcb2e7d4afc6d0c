// Reads an archive's directory, lists its entries and opens them as streams.
#pragma once

#include "zimra/IConstEnum.h"
#include "zimra/IInStream.h"
#include "zimra/IURI.h"
#include "zimra/P.h"
#include "zimra/String.h"
#include "zimra/archive/IArchiveFileSystem.h"
#include "zimra/archive/IArchiveInStream.h"

namespace zimra::archive {

// The enumeration yields the entries (IArchiveFileObject) in archive order.
class IArchiveReader : public virtual IEnum {
public:
    virtual void load(const P<IInStream>& in) = 0;
    virtual void loadUri(const IURI& uri) = 0;
    virtual String getMimeType() = 0;
    // The URI of the archive itself, or null when its stream has none.
    virtual P<IURI> getSource() = 0;
    virtual P<IArchiveFileSystem> getFileSystem() = 0;
    // The entry the URI's path names, or null (also for folders).
    virtual P<IArchiveInStream> openEntry(const IURI& uri) = 0;
};

}  // namespace zimra::archive
