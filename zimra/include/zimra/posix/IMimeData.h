// Clipboard and drag-and-drop data as the desktop exchanges it: payloads of bytes named by MIME types.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/IMemoryBlock.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::posix {

// The toolkit's data objects are wrapped in this interface, so that the framework's data model meets
// the desktop without any toolkit header.
class IMimeData : public virtual IBase {
public:
    virtual int32_t getFormatCount() = 0;
    // The MIME type (or private format name) at the index, 0 to count - 1.
    virtual String getFormat(int32_t index) = 0;
    // The payload of a format, or null when the format is not offered or cannot be produced.
    virtual P<IMemoryBlock> getData(const String& format) = 0;
};

}  // namespace zimra::posix
