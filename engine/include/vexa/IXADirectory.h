// A directory of a CD-XA tree (interface id 115).
#pragma once

#include "vexa/IDirectory.h"

namespace vexa {

struct IXADirectory : virtual IDirectory {
    virtual IFile* addXAFile(IString* name, IReadStream* stream, std::int32_t xaFlags, std::int32_t fileNumber) = 0;
    virtual IFile* addXAFileAt(IString* name, std::int32_t block, std::uint64_t size, std::int32_t xaFlags,
                               std::int32_t fileNumber) = 0;

protected:
    virtual ~IXADirectory() = default;
};

}  // namespace vexa
