// PLS playlists: reading into the playlist model and writing any playlist.
#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

class CPlsPlaylist : public CPlaylistBase {
public:
    explicit CPlsPlaylist(const zimra::IURI& uri);
    void load(const zimra::IURI& uri) override;
    // Writes the playlist whole or not at all; false when no entry could be written.
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);
};

}  // namespace playlist
