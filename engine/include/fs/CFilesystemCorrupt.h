// A structure read from the medium or the volume's own blocks failed its checks.
#pragma once

#include "fs/CException.h"

namespace fs {

class CFilesystemCorrupt : public CException {
public:
    using CException::CException;
};

}  // namespace fs
