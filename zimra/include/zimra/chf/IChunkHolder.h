// An open chunk that other chunk objects were opened from and that forwards space notices to them.
#pragma once

#include "zimra/chf/IChunkSpaceListener.h"

namespace chf {

class CChunkStream;

class IChunkHolder : public virtual IChunkSpaceListener {
public:
    virtual void addRef() = 0;
    virtual void release() = 0;
    // Called by a child as it goes away; the holder's list of children does not own them.
    virtual void detach(CChunkStream* child) = 0;
};

}  // namespace chf
