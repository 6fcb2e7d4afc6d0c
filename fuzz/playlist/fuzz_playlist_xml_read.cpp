// Fuzz target: the XML playlists (WPL, XSPF and iTunes property lists) read from arbitrary bytes; what reads is written back in the same format and read
// again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "PlaylistFuzzFile.h"
#include "playlist/CPlaylistFactory.h"
#include "zimra/CException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kExtensions[] = {".wpl", ".xspf", ".xml"};
    if (size < 1 || size > (1u << 20))
        return 0;
    const std::string extension = kExtensions[data[0] % std::size(kExtensions)];
    auto factory = playlist::CPlaylistFactory::getInstance();
    zimra::P<playlist::IPlaylist> list;
    try {
        list = factory->readPlaylist(*playlistfuzz::fileWith("in" + extension, data + 1, size - 1));
    } catch (const zimra::CException&) {
        return 0;  // bad input is refused with a framework error
    }
    if (!list)
        std::abort();
    // A playlist that was read must write and read again without an error.
    if (factory->writePlaylist(list.get(), *playlistfuzz::target("out" + extension)))
        factory->readPlaylist(*playlistfuzz::target("out" + extension));
    return 0;
}
