// The CUE sheet's FILE block.
#include "playlist/cuesheet/CCueSheetFile.h"

#include "../PlaylistFiles.h"
#include "CueText.h"
#include "playlist/cuesheet/CCueSheet.h"
#include "zimra/CCastError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/IPathes.h"
#include "zimra/IString.h"

namespace playlist::cuesheet {

namespace {

// The first track's value when every track of the block has the same one, else empty.
template <class Getter>
std::string sharedValue(const zimra::CArray& tracks, Getter get) {
    if (tracks.getCount() == 0)
        return {};
    const auto* first = zimra::cast<ICueSheetTrack>(tracks.getConst(0));
    const std::string value = files::utf8((first->*get)());
    for (int32_t i = 1; i < tracks.getCount(); ++i)
        if (files::utf8((zimra::cast<ICueSheetTrack>(tracks.getConst(i))->*get)()) != value)
            return {};
    return value;
}

bool endsWithNoCase(const std::string& text, std::string_view tail) {
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i)
        if ((text[text.size() - tail.size() + i] | 0x20) != tail[i])
            return false;
    return true;
}

}  // namespace

CCueSheetFile::CCueSheetFile(const zimra::IURI& uri)
    : tracks(zimra::create<zimra::CArray>(10)), location(uri.clone()), discId(""), catalog(""), cdTextFile("") {}

CCueSheetFile::CCueSheetFile(const zimra::String& path)
    : CCueSheetFile(*zimra::get<zimra::IPathes>()->pathToURI(path)) {}

void CCueSheetFile::addTrack(const zimra::P<ICueSheetTrack>& track) {
    if (track)
        tracks->add(track);
}

zimra::P<ICueSheetTrack> CCueSheetFile::appendNewTrack() {
    tracks->add(zimra::create<CCueSheetTrack>());
    return getTrack(getTrackCount() - 1);
}

void CCueSheetFile::setTrack(int i, const zimra::P<ICueSheetTrack>& track) {
    if (i >= 0 && track) {
        if (i >= tracks->getCount())
            tracks->setCount(i + 1);
        tracks->set(i, track);
    }
}

zimra::P<ICueSheetTrack> CCueSheetFile::getTrack(int i) const {
    if (i < 0 || i >= tracks->getCount())
        return nullptr;
    return zimra::P<ICueSheetTrack>(zimra::cast<ICueSheetTrack>(tracks->get(i)));
}

void CCueSheetFile::writeHeader(std::vector<std::string>& lines, const CCueSheet* sheet) const {
    if (tracks->getCount() == 0)
        return;
    auto line = [&](const char* keyword, const std::string& value, bool inQuotes) {
        if (!value.empty())
            lines.push_back(std::string(keyword) + " " + (inQuotes ? quoted(value) : files::oneLine(value)));
    };
    const auto* first = zimra::cast<ICueSheetTrack>(tracks->getConst(0));
    line("CATALOG", files::utf8(catalog), false);
    line("CDTEXTFILE", files::utf8(cdTextFile), true);
    line("REM DISCID", files::utf8(discId), false);
    line("REM GENRE", files::utf8(first->getGenre()), false);
    line("REM DATE", files::utf8(first->getDate()), false);
    const std::string performer = sheet ? files::utf8(sheet->getPerformer()) : std::string();
    line("PERFORMER", !performer.empty() ? performer : sharedValue(*tracks, &ICueSheetTrack::getPerformer), true);
    const std::string title = sheet ? files::utf8(sheet->getTitle()) : std::string();
    line("TITLE", !title.empty() ? title : sharedValue(*tracks, &ICueSheetTrack::getAlbum), true);
    const std::string songwriter = sheet ? files::utf8(sheet->getSongwriter()) : std::string();
    line("SONGWRITER", !songwriter.empty() ? songwriter : sharedValue(*tracks, &ICueSheetTrack::getSongwriter), true);
}

bool CCueSheetFile::writeFile(std::vector<std::string>& lines, int& counter, const zimra::IURI* base,
                              bool relative) const {
    if (tracks->getCount() == 0 || !location)
        return false;
    zimra::P<zimra::IURI> where = location->clone();
    if (base && relative && !where->isRelative())
        where->makeRelativeTo(*base);
    const std::string path = files::utf8(zimra::get<zimra::IPathes>()->uriToPath(*where, true));
    if (path.empty() || files::hasLineBreak(path))
        return false;
    const std::string extension = files::utf8(location->getExtension());
    const char* type = endsWithNoCase(extension, "mp3")                 ? " MP3"
                       : extension.find("aif") != std::string::npos ? " AIFF"
                                                                    : " WAVE";
    lines.push_back("FILE " + quoted(path) + type);
    if (counter < 1)
        counter = counter + 1;
    for (int32_t i = 0; i < tracks->getCount(); ++i) {
        const auto* track = zimra::cast<CCueSheetTrack>(tracks->getConst(i));
        if (!track)
            throw zimra::CCastError(tracks->getConst(i), typeid(CCueSheetTrack));
        if (i > 0)
            ++counter;
        if (!track->write(lines, counter, true))
            return false;
    }
    ++counter;
    return true;
}

}  // namespace playlist::cuesheet
