// An object whose large data the memory object swapper may move to disk while it is not used.
#pragma once

#include "zimra/IBase.h"
#include "zimra/IInStream.h"
#include "zimra/IOutStream.h"

namespace zimra {

// Swapping out is two steps so that no data is ever lost: the object first writes its data and keeps it;
// only when those bytes are safely on disk does the swapper let it free the data.
class IDynamicMemoryObject : public virtual IBase {
public:
    // Writes everything needed to rebuild the object's data; the data stays in memory.
    virtual void swapOut(IOutStream& out) = 0;
    // Frees the data the last swapOut wrote; called only once those bytes are on disk.
    virtual void releaseSwappedData() = 0;
    // Reads back what swapOut wrote and rebuilds the data.
    virtual void swapIn(IInStream& in) = 0;
};

}  // namespace zimra
