// The written-tracks and written-bytes counters and their texts.
#include "klndsk/WrittenStatistics.h"

#include "RegistrySection.h"
#include "klndsk/TextConversion.h"
#include "zimra/CException.h"

namespace klndsk {

WrittenStatistics ReadWrittenStatistics() {
    WrittenStatistics counters;
    try {
        zimra::P<zimra::IValueStore> store = OpenRegistrySection(ApplicationRegistryKey(), "Statistics");
        counters.tracks = static_cast<uint64_t>(store->getInt64(zimra::String("WrittenTracks"), 0));
        counters.bytes = static_cast<uint64_t>(store->getInt64(zimra::String("WrittenBytes"), 0));
    } catch (const zimra::CException&) {
        counters = WrittenStatistics();
    }
    return counters;
}

std::u16string WrittenBytesText(uint64_t bytes) {
    if (bytes > (uint64_t{1} << 30))
        return Utf8ToWide(std::to_string(bytes >> 30) + " GB");
    if (bytes > (uint64_t{1} << 20))
        return Utf8ToWide(std::to_string(bytes >> 20) + " MB");
    if (bytes > 1024)
        return Utf8ToWide(std::to_string(bytes >> 10) + " KB");
    return Utf8ToWide(std::to_string(bytes) + " Bytes");
}

std::u16string WrittenTracksText(uint64_t tracks) {
    return Utf8ToWide(std::to_string(static_cast<int32_t>(static_cast<uint32_t>(tracks))));
}

}  // namespace klndsk
