// The listener of a file copy's progress, which may cancel the copy.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class ICopyFileProgessListener : public virtual IBase {
public:
    // Bytes read so far and the source's size (-1 when unknown); false cancels the copy.
    virtual bool onCopyProgress(int64_t position, int64_t total) = 0;
};

}  // namespace zimra
