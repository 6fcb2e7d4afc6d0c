// Fuzz target: answers of the CD-information service read from arbitrary bytes against a table of contents
// with a hidden first track or without one.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cdinfo/CDiscInfoRetriever.h"
#include "zimra/CException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    cdinfo::CDiscInfo toc;
    for (int i = 0; i < (data[0] & 0x1F); ++i)
        toc.addTrack(i * 15000, i == 0 ? 150 : 0, 15000);
    toc.setHiddenTrackInPregap((data[0] & 0x20) != 0);
    toc.setAppendedHiddenDataTrack((data[0] & 0x40) != 0);
    std::vector<zimra::P<cdinfo::CAudioCDInfo>> results;
    try {
        cdinfo::readAnswers(std::string(reinterpret_cast<const char*>(data + 1), size - 1), toc, nullptr, results);
    } catch (const zimra::CException&) {
        return 0;
    }
    return 0;
}
