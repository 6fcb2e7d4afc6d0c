// The process-wide playlist factory and the six file types it asks in turn.
#include "playlist/CPlaylistFactory.h"

#include "PlaylistFiles.h"
#include "playlist/CCuePlaylist.h"
#include "playlist/CM3uPlaylist.h"
#include "playlist/CPlaylistFileTypeBase.h"
#include "playlist/CPlaylistXmlBase.h"
#include "playlist/CPlsPlaylist.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IString.h"

namespace playlist {

CPlaylistFileTypeBase::CPlaylistFileTypeBase(const zimra::String& displayName,
                                             std::initializer_list<const char*> list)
    : name(displayName), extensions(zimra::create<zimra::CArray>(10)) {
    for (const char* extension : list)
        extensions->add(zimra::String(extension).getPointer());
}

zimra::P<zimra::IConstEnum> CPlaylistFileTypeBase::getExtensions() {
    return extensions->createConstEnum();
}

bool CPlaylistFileTypeBase::matchesExtension(const zimra::String& extension) const {
    zimra::String dotted = extension;
    if (!dotted->matchesAt(".", 0))
        dotted = zimra::String(".") + extension;
    for (int32_t i = 0; i < extensions->getCount(); ++i) {
        const auto* known = zimra::cast<zimra::IString>(extensions->getConst(i));
        if (known && known->getLength() == dotted->getLength() && dotted->equalsNoCase(*known, 0, -1))
            return true;
    }
    return false;
}

CM3uFileType::CM3uFileType() : CPlaylistFileTypeBase(zimra::String("M3U"), {".m3u", ".m3u8"}) {}
zimra::P<IPlaylist> CM3uFileType::readPlaylist(const zimra::IURI& uri) { return zimra::create<CM3uPlaylist>(uri); }
bool CM3uFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CM3uPlaylist::save(list, target);
}

CWplFileType::CWplFileType() : CPlaylistFileTypeBase(zimra::String("WPL"), {".wpl"}) {}
zimra::P<IPlaylist> CWplFileType::readPlaylist(const zimra::IURI& uri) { return zimra::create<CWplPlaylist>(uri); }
bool CWplFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CWplPlaylist::save(list, target);
}

CITunesFileType::CITunesFileType() : CPlaylistFileTypeBase(zimra::String("iTunes"), {".xml", ".txt"}) {}
zimra::P<IPlaylist> CITunesFileType::readPlaylist(const zimra::IURI& uri) {
    return zimra::create<CITunesPlaylist>(uri);
}
bool CITunesFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CITunesPlaylist::save(list, target);
}

CXspfFileType::CXspfFileType()
    : CPlaylistFileTypeBase(zimra::String("XML Shareable Playlist Format"), {".xspf"}) {}
zimra::P<IPlaylist> CXspfFileType::readPlaylist(const zimra::IURI& uri) { return zimra::create<CXspfPlaylist>(uri); }
bool CXspfFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CXspfPlaylist::save(list, target);
}

CPlsFileType::CPlsFileType() : CPlaylistFileTypeBase(zimra::String("PLS"), {".pls"}) {}
zimra::P<IPlaylist> CPlsFileType::readPlaylist(const zimra::IURI& uri) { return zimra::create<CPlsPlaylist>(uri); }
bool CPlsFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CPlsPlaylist::save(list, target);
}

CCueFileType::CCueFileType() : CPlaylistFileTypeBase(zimra::String("CUE sheet"), {".cue"}) {}
zimra::P<IPlaylist> CCueFileType::readPlaylist(const zimra::IURI& uri) { return zimra::create<CCuePlaylist>(uri); }
bool CCueFileType::writePlaylist(const IPlaylist* list, const zimra::IURI& target) {
    return CCuePlaylist::save(list, target);
}

CPlaylistFactory::CPlaylistFactory() : types(zimra::create<zimra::CArray>(10)) {
    types->add(zimra::create<CM3uFileType>());
    types->add(zimra::create<CWplFileType>());
    types->add(zimra::create<CITunesFileType>());
    types->add(zimra::create<CXspfFileType>());
    types->add(zimra::create<CPlsFileType>());
    types->add(zimra::create<CCueFileType>());
}

namespace {

zimra::P<CPlaylistFactory>& makeFactory(zimra::P<CPlaylistFactory>& out) {
    out = zimra::create<CPlaylistFactory>();
    return out;
}

}  // namespace

zimra::P<CPlaylistFactory> CPlaylistFactory::getInstance() {
    static const int key = 0;
    return zimra::CGlobalObjFactory::getInstance()->getOrCreate<CPlaylistFactory>(&key, &makeFactory);
}

zimra::P<IPlaylist> CPlaylistFactory::createPlaylist() const {
    return zimra::create<CPlaylistBase>(3);
}

IPlaylistFileType* CPlaylistFactory::typeFor(const zimra::IURI& uri) const {
    zimra::String extension = uri.getRawExtension();
    for (int32_t i = 0; i < types->getCount(); ++i) {
        auto* type = zimra::cast<IPlaylistFileType>(types->get(i));
        if (type && type->matchesExtension(extension))
            return type;
    }
    return nullptr;
}

bool CPlaylistFactory::isPlaylist(const zimra::IURI& uri) const {
    return typeFor(uri) != nullptr;
}

zimra::P<IPlaylist> CPlaylistFactory::readPlaylist(const zimra::IURI& uri) const {
    IPlaylistFileType* type = typeFor(uri);
    return type ? type->readPlaylist(uri) : nullptr;
}

bool CPlaylistFactory::writePlaylist(const IPlaylist* list, const zimra::IURI& target) const {
    IPlaylistFileType* type = typeFor(target);
    return type ? type->writePlaylist(list, target) : false;
}

}  // namespace playlist
