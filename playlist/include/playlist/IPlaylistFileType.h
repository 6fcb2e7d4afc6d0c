// A playlist format as the factory knows it: its extensions, its reader and its writer.
#pragma once

#include "playlist/IPlaylist.h"
#include "zimra/IFileTypesManager.h"

namespace playlist {

class IPlaylistFileType : public virtual zimra::IFileType {
public:
    virtual zimra::P<IPlaylist> readPlaylist(const zimra::IURI& uri) = 0;
    // Returns false when nothing was written (no usable entry) or the file could not be written whole;
    // the target is then left as it was.
    virtual bool writePlaylist(const IPlaylist* playlist, const zimra::IURI& target) = 0;
    virtual bool matchesExtension(const zimra::String& extension) const = 0;
    // The type's extensions (Strings with their dot), shared.
    virtual zimra::P<zimra::CArray> getExtensionList() const = 0;
};

}  // namespace playlist
