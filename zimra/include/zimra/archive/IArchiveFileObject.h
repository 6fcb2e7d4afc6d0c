// An entry of an archive seen as a file object, with what archives add: its name, packed size and comment.
#pragma once

#include <cstdint>

#include "zimra/IFileObject.h"
#include "zimra/String.h"

namespace zimra::archive {

class IArchiveFileObject : public virtual IFileObject {
public:
    // The last segment of the entry's path, without the trailing "/" of a folder.
    virtual String getName() = 0;
    // -1 when unknown.
    virtual int64_t getCompressedSize() = 0;
    virtual String getComment() = 0;
};

}  // namespace zimra::archive
