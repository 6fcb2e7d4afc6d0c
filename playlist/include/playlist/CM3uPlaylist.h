// M3U and M3U8 playlists (extended M3U on writing): reading into the playlist model and writing any playlist.
#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

class CM3uPlaylist : public CPlaylistBase {
public:
    explicit CM3uPlaylist(const zimra::IURI& uri);
    void load(const zimra::IURI& uri) override;
    // Writes the playlist whole or not at all; false when no entry could be written.
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);
};

}  // namespace playlist
