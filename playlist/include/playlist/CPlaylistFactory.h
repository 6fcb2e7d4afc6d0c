// The process-wide playlist factory: picks a format by the file's extension.
#pragma once

#include "playlist/IPlaylistFileType.h"
#include "zimra/CObject.h"

namespace playlist {

class CPlaylistFactory : public zimra::CObject {
public:
    CPlaylistFactory();

    static zimra::P<CPlaylistFactory> getInstance();

    // The registered types (IPlaylistFileType), in the order they are asked.
    zimra::P<zimra::CArray> getFileTypes() const { return types; }
    // An empty playlist that keeps artist and album.
    zimra::P<IPlaylist> createPlaylist() const;
    bool isPlaylist(const zimra::IURI& uri) const;
    // Null when no type takes the URI's extension; a format's own errors reach the caller.
    zimra::P<IPlaylist> readPlaylist(const zimra::IURI& uri) const;
    // False when no type takes the extension or the type wrote nothing.
    bool writePlaylist(const IPlaylist* playlist, const zimra::IURI& target) const;

    IPlaylistFileType* typeFor(const zimra::IURI& uri) const;

private:
    zimra::P<zimra::CArray> types;
};

}  // namespace playlist
