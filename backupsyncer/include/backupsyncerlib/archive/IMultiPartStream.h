// A part stream that runs over several parts, each begun with a maximum length.
#pragma once

#include "backupsyncerlib/archive/IPartStream.h"

namespace crvarc {

class IMultiPartStream : public IPartStream {
public:
    virtual std::uint64_t getMinPartLength() = 0;
    virtual void beginPart(std::uint64_t maxLength) = 0;
    virtual int getPartIndex() = 0;
    virtual std::uint64_t getMaxPartLength() = 0;
    virtual bool isEndOfStream() = 0;
    virtual std::uint64_t estimateLength(std::uint64_t maxPartLength, int* partCount) = 0;
    virtual std::uint64_t getTotalPosition() = 0;
    virtual std::uint64_t getOuterPartLength(std::uint64_t maxLength) = 0;
};

}  // namespace crvarc
