// A name converter (interface id 29): turns names into those a name space allows, unique per converter.
#pragma once

#include "vexa/IString.h"

namespace vexa {

// Identifies the thing being named; wide enough for a node's address on every platform.
using NameKey = std::uint64_t;

// Name kinds.
namespace namekind {
inline constexpr std::int32_t File = 0;
inline constexpr std::int32_t Directory = 1;
inline constexpr std::int32_t Label = 2;
}  // namespace namekind

struct INameConverter : virtual IInterface {
    // 8-bit converters: characters; UTF-16 converters: bytes. -1 on failure.
    virtual std::int32_t getConvertedLength(NameKey key, IString* name, std::int32_t kind) = 0;
    // Writes the name (8-bit, or UTF-16 big-endian) without a terminator.
    virtual bool convertName(NameKey key, void* output, std::int32_t outputSize, IString* name,
                             std::int32_t kind) = 0;
    virtual IString* convertNameToString(NameKey key, IString* name, std::int32_t kind) = 0;

protected:
    virtual ~INameConverter() = default;
};

}  // namespace vexa
