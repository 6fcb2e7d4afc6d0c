// A CD-XA file: a file with the attributes of its mode 2 sectors (interface id 116).
#pragma once

#include "vexa/IFile.h"

namespace vexa {

struct IXAFile : virtual IFile {
    virtual std::int32_t getXAFlags() = 0;
    virtual std::int32_t getFileNumber() = 0;

protected:
    virtual ~IXAFile() = default;
};

}  // namespace vexa
