// Message codes our engine objects report through a volume context.
#pragma once

#include <cstdint>

namespace vexa::code {

// A file added from a stream could not deliver its declared bytes ("PATH", "POSITION", "SIZE", "ERRNO",
// and "REASON" in words).
inline constexpr std::int32_t SourceFileUnreadable = -301;
// A deferred stream's producer failed or produced a stream of another size than declared.
inline constexpr std::int32_t DeferredStreamFailed = -302;

}  // namespace vexa::code
