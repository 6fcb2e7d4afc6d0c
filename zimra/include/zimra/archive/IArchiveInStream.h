// The content of one archive entry as an input stream.
#pragma once

#include <cstdint>

#include "zimra/IInStream.h"

namespace zimra::archive {

class IArchiveInStream : public virtual IInStream {
public:
    virtual int64_t getCompressedSize() = 0;
};

}  // namespace zimra::archive
