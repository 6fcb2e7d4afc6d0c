// The shared part of the six playlist file types: display name and extensions.
#pragma once

#include <initializer_list>

#include "playlist/IPlaylistFileType.h"
#include "zimra/CObject.h"

namespace playlist {

class CPlaylistFileTypeBase : public zimra::CObject, public virtual IPlaylistFileType {
public:
    CPlaylistFileTypeBase(const zimra::String& name, std::initializer_list<const char*> extensions);

    zimra::P<zimra::IURI> getIconURI() override { return nullptr; }
    zimra::String getDescription() override { return name; }
    zimra::P<zimra::IConstEnum> getExtensions() override;
    zimra::String getApplicationName() override { return zimra::String(""); }
    zimra::P<zimra::IURI> getApplicationURI() override { return nullptr; }
    bool isGroup() override { return false; }
    int32_t getPerceivedType() override { return 0; }

    bool matchesExtension(const zimra::String& extension) const override;
    zimra::P<zimra::CArray> getExtensionList() const override { return extensions; }

private:
    zimra::String name;
    zimra::P<zimra::CArray> extensions;
};

#define KILN_PLAYLIST_FILE_TYPE(Class)                                                      \
    class Class : public CPlaylistFileTypeBase {                                            \
    public:                                                                                 \
        Class();                                                                            \
        zimra::P<IPlaylist> readPlaylist(const zimra::IURI& uri) override;                  \
        bool writePlaylist(const IPlaylist* playlist, const zimra::IURI& target) override;  \
    };

KILN_PLAYLIST_FILE_TYPE(CM3uFileType)
KILN_PLAYLIST_FILE_TYPE(CWplFileType)
KILN_PLAYLIST_FILE_TYPE(CITunesFileType)
KILN_PLAYLIST_FILE_TYPE(CXspfFileType)
KILN_PLAYLIST_FILE_TYPE(CPlsFileType)
KILN_PLAYLIST_FILE_TYPE(CCueFileType)

#undef KILN_PLAYLIST_FILE_TYPE

}  // namespace playlist
