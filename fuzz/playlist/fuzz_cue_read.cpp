// Fuzz target: CUE sheets read from arbitrary bytes, with and without split index marks; a sheet that
// reads is written back and read again.
#include <cstddef>
#include <cstdint>

#include "PlaylistFuzzFile.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "zimra/CException.h"
#include "zimra/Create.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20))
        return 0;
    zimra::P<playlist::cuesheet::CCueSheet> sheet;
    try {
        sheet = zimra::create<playlist::cuesheet::CCueSheet>(*playlistfuzz::fileWith("in.cue", data + 1, size - 1),
                                                             (data[0] & 1) != 0);
    } catch (const zimra::CException&) {
        return 0;
    }
    if (sheet->write(*playlistfuzz::target("out.cue"), false))
        zimra::create<playlist::cuesheet::CCueSheet>(*playlistfuzz::target("out.cue"), false);
    return 0;
}
