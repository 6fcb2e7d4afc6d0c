// An output stream that can return to positions it remembered.
#pragma once

#include "zimra/IOutStream.h"
#include "zimra/IStreamMarker.h"
#include "zimra/P.h"

namespace zimra {

class IResetableOutStream : public virtual IOutStream {
public:
    // A new marker of the current position; the caller holds its only reference.
    virtual P<IStreamMarker> createMarker() = 0;
    // Back to the marker's position; a marker of another stream class throws CCastError.
    virtual void reset(const P<IStreamMarker>& marker) = 0;
};

}  // namespace zimra
