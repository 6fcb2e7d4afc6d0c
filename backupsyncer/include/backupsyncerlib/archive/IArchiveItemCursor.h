// The sequence of items the writer archives; the cursor itself is the current item.
#pragma once

#include "backupsyncerlib/archive/IArchiveItem.h"

#include <cstdint>

namespace crvarc {

class IArchiveItemCursor : public IArchiveItem {
public:
    // Every item's size and properties are final, so that part sizes may be predicted.
    virtual bool areSizesFinal() = 0;
    // Upper bounds over all items; false when not known.
    virtual bool getMaxRecordSizes(std::uint64_t& pathBytes, std::uint64_t& propertyCount,
                                   std::uint64_t& propertyBytes) = 0;
    virtual void* createBookmark() = 0;
    virtual void gotoBookmark(void* bookmark) = 0;
    virtual void releaseBookmark(void* bookmark) = 0;
    // Before the first item.
    virtual void rewind() = 0;
    virtual bool next() = 0;
};

}  // namespace crvarc
