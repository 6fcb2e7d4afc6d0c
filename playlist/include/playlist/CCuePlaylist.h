// CUE sheets as playlists: one entry per audio track, with its start and duration in the sheet's file.
#pragma once

#include "playlist/CPlaylistBase.h"

namespace playlist {

class CCuePlaylist : public CPlaylistBase {
public:
    explicit CCuePlaylist(const zimra::IURI& uri);
    void load(const zimra::IURI& uri) override;
    // One FILE block per run of entries on the same file; false, leaving the target untouched, when no
    // sheet could be written.
    static bool save(const IPlaylist* playlist, const zimra::IURI& target);
};

}  // namespace playlist
