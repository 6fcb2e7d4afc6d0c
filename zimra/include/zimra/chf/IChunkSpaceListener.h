// Notices of bytes inserted into or removed from the stream under a set of open chunks.
#pragma once

#include <cstdint>

#include "zimra/chf/IInterface.h"

namespace chf {

class IChunkSpaceListener : public virtual IInterface {
public:
    // source: the listener that made the change, or null for a notice passed down
    // from a holder to its children. position is absolute in the underlying stream.
    virtual void spaceInserted(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) = 0;
    virtual void spaceRemoved(IChunkSpaceListener* source, std::uint64_t position, std::uint64_t count) = 0;
};

}  // namespace chf
