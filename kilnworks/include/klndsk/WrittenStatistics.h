// What the program has written since it was installed: the counters of the application's "Statistics"
// key and the texts the statistics dialog shows them in.
#pragma once

#include <cstdint>
#include <string>

namespace klndsk {

struct WrittenStatistics {
    uint64_t tracks = 0;
    uint64_t bytes = 0;
};

// "WrittenTracks" and "WrittenBytes" of the application's "Statistics" key; missing values, and a registry
// store that cannot be opened, read as 0.
WrittenStatistics ReadWrittenStatistics();
// The count in whole units, rounded down: "N GB" above 1 GiB, "N MB" above 1 MiB, "N KB" above 1024 bytes,
// else "N Bytes".
std::u16string WrittenBytesText(uint64_t bytes);
// The low 32 bits of the count as a signed decimal number.
std::u16string WrittenTracksText(uint64_t tracks);

}  // namespace klndsk
