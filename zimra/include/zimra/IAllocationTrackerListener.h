// The receiver of the allocation tracker's reports about large buffers.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"

namespace zimra {

class IAllocationTrackerListener : public virtual IBase {
public:
    virtual void onAllocated(int32_t bytes) = 0;
    virtual void onReleased(int32_t bytes) = 0;
};

}  // namespace zimra
