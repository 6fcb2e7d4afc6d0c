// A node of a disc file-system tree (interface id 16).
#pragma once

#include "vexa/EngineTime.h"
#include "vexa/IString.h"

namespace vexa {

struct IDirectory;

// Time kinds: 0 modification, 1 creation, 2 last access.
namespace timekind {
inline constexpr std::int32_t Modified = 0;
inline constexpr std::int32_t Created = 1;
inline constexpr std::int32_t Accessed = 2;
}  // namespace timekind

struct INode : virtual IInterface {
    // The parent directory with a reference; null when there is none.
    virtual IDirectory* getParent() = 0;
    virtual bool isLocked() = 0;
    virtual void setLocked(bool locked) = 0;
    // The name with a reference.
    virtual IString* getName() = 0;
    virtual std::uint64_t getSize() = 0;
    virtual std::uint64_t getStoredSize() = 0;
    virtual EngineTime* getTime(std::int32_t kind, EngineTime* out) = 0;
    // Reserved by the engine; answered with 0.
    virtual std::intptr_t reservedQuery() = 0;
    virtual bool setName(IString* name) = 0;
    virtual bool setTime(std::int32_t kind, const EngineTime* time) = 0;
};

}  // namespace vexa
