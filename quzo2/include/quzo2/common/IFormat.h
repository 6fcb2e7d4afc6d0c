// The media framework's writer ("format"): the operations every audio and video writer offers.
#pragma once

#include <cstdint>

#include "zimra/CURI.h"
#include "zimra/IBase.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace quzo2::common {

// The writer contract: construct, optionally set quality and bit rates, open, check isOpened, write in
// time order, close. close may be called in every state and twice; destroying a writer closes it.
class IFormat : public virtual zimra::IBase {
public:
    virtual bool isOpened() = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual zimra::P<zimra::CURI> getURI() = 0;
    virtual bool isLicenceFree() = 0;
    virtual zimra::String getPluginName() = 0;
    // The expected size of a file of that many seconds; writers that cannot tell answer 0 or -1.
    virtual int64_t getEstimatedSizeBytes(double fDuration) = 0;
};

}  // namespace quzo2::common
