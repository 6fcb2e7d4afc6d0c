// Common base of our read streams: id 163 as an alias of 12, the second read and readExact.
#pragma once

#include "vexa/CInterface_Impl.h"
#include "vexa/IReadStream.h"

namespace vexa {

class CReadStreamBase : public CInterface_Impl<IReadStream, iid::ReadStream> {
public:
    bool QueryInterface(InterfaceId id, void** out) override {
        if (id == iid::ReadStreamAlias)
            id = iid::ReadStream;
        return CInterface_Impl::QueryInterface(id, out);
    }
    std::uint32_t read2(void* buffer, std::uint32_t length) override { return read(buffer, length); }
    bool isAtEnd() override { return hasFailed() || getPosition() >= getSize(); }
    std::int64_t reserved1(std::int64_t) override { return 0; }
    std::int64_t reserved2(std::int64_t) override { return 0; }
    bool readExact(void* buffer, std::uint32_t length) override {
        if (getPosition() + length > getSize())
            return false;
        return read(buffer, length) == length;
    }
};

// Moves `stream` to byte `target`, forward by skipping, backward by rewinding first.
bool positionStream(IReadStream* stream, std::uint64_t target);

}  // namespace vexa
