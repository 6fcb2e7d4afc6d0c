// Hears of every block an observable output stream is about to write.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IOutStreamListener : public virtual IBase {
public:
    // False stops an observed copy before the block is written; plain writes ignore the answer.
    virtual bool onWrite(int32_t bytes) = 0;
};

}  // namespace zimra
