// A file of a disc file-system tree (interface id 17).
#pragma once

#include "vexa/INode.h"
#include "vexa/IReadStream.h"

namespace vexa {

struct IFile : virtual INode {
    // The file's own data, with a reference.
    virtual IReadStream* getSourceStream() = 0;
    virtual bool isNotCounted() = 0;

protected:
    virtual ~IFile() = default;
};

}  // namespace vexa
