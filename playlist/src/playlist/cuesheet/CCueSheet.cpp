// A CUE sheet: the lenient reader and the writer that writes a sheet whole or not at all.
#include "playlist/cuesheet/CCueSheet.h"

#include <array>

#include "../PlaylistFiles.h"
#include "CueText.h"
#include "playlist/PlaylistItems.h"
#include "zimra/CCastError.h"
#include "zimra/CGlobalObjFactory.h"
#include "zimra/CURI.h"
#include "zimra/Cast.h"
#include "zimra/Create.h"
#include "zimra/ILogManager.h"
#include "zimra/IString.h"

namespace playlist::cuesheet {

namespace {

constexpr std::array<std::string_view, 8> kFileTypes = {"WAVE", "MP3", "AIFF", "BINARY", "MOTOROLA", "FLAC",
                                                        "OGG", "WAV"};

// The file name of a FILE value: quoted, or unquoted up to a closing file-type word. Without such a word
// the whole value is the name, so that "my song.wav" keeps its blank.
std::string fileNameOf(const std::string& value) {
    if (!value.empty() && value[0] == '"')
        return unquoted(value);
    const std::size_t blank = value.find_last_of(" \t");
    if (blank != std::string::npos) {
        std::string type = value.substr(blank + 1);
        for (char& c : type)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        for (std::string_view known : kFileTypes)
            if (type == known)
                return unquoted(trimBlanks(value.substr(0, blank)));
    }
    return unquoted(value);
}

struct Reading {
    const std::vector<std::string>& lines;
    std::size_t next = 0;  // the line after the current one
    const zimra::IURI& sheetLocation;

    bool hasMore() const { return next < lines.size(); }
    std::string take() { return lines[next++]; }

    void warn(const char* format, const std::string& line) const {
        std::string message = format;
        message.replace(message.find("%s"), 2, line);
        message.replace(message.find("%s"), 2, files::utf8(sheetLocation.toString()));
        zimra::get<zimra::ILogManager>()->warning(zimra::String("CCueSheet"), files::text(message));
    }
};

}  // namespace

CCueSheet::CCueSheet() : title(""), performer(""), songwriter(""), files(zimra::create<zimra::CArray>(10)) {}

CCueSheet::CCueSheet(const zimra::IURI& uri, bool splitIndexes) : CCueSheet() {
    location = uri.clone();
    read(splitIndexes);
}

zimra::P<ICueSheetFile> CCueSheet::getFile(int i) const {
    if (i < 0 || i >= files->getCount())
        return nullptr;
    return zimra::P<ICueSheetFile>(zimra::cast<ICueSheetFile>(files->get(i)));
}

void CCueSheet::addFile(const zimra::P<ICueSheetFile>& file) {
    if (file)
        files->add(file);
}

void CCueSheet::read(bool splitIndexes) {
    const std::vector<std::string> lines = files::splitLines(files::decodeText(files::readBytes(*location), true));
    Reading in{lines, 0, *location};
    zimra::P<zimra::IURI> base = location->getFolderURI();
    // Values seen at sheet level hold for every later FILE block until replaced.
    std::array<std::string, 15> pending;

    // Sheet-level lines; also the header lines a FILE block carries before its first track.
    auto sheetLine = [&](const CueLine& line) {
        const std::string value = unquoted(line.value);
        switch (line.keyword) {
        case Keyword::Title: title = files::text(value); break;
        case Keyword::Performer: performer = files::text(value); break;
        case Keyword::Songwriter: songwriter = files::text(value); break;
        case Keyword::DiscId: case Keyword::Catalog: case Keyword::CdTextFile: case Keyword::Date:
        case Keyword::Genre: break;
        default: return;
        }
        pending[static_cast<std::size_t>(line.keyword)] = value;
    };
    auto value = [&](Keyword k) { return files::text(pending[static_cast<std::size_t>(k)]); };
    auto templateTrack = [&] {
        auto track = zimra::create<CCueSheetTrack>(value(Keyword::Title), value(Keyword::Performer));
        track->setGenre(value(Keyword::Genre));
        track->setDate(value(Keyword::Date));
        track->setSongwriter(value(Keyword::Songwriter));
        return track;
    };

    std::string current = in.hasMore() ? in.take() : std::string();
    bool reading = !lines.empty();
    while (reading) {
        CueLine line = tokenizeLine(current);
        if (line.keyword != Keyword::File) {
            sheetLine(line);
            reading = in.hasMore();
            if (reading)
                current = in.take();
            continue;
        }
        zimra::P<zimra::IURI> fileLocation = locationFromText(files::text(fileNameOf(line.value)), base.get());
        if (!fileLocation)
            fileLocation = zimra::create<zimra::CURI>();
        auto file = zimra::create<CCueSheetFile>(*fileLocation);
        file->setDiscId(value(Keyword::DiscId));
        file->setCatalog(value(Keyword::Catalog));
        file->setCdTextFile(value(Keyword::CdTextFile));

        // The FILE block: runs until the next FILE line or the end of the sheet.
        zimra::P<ICueSheetTrack> track;
        bool beforeFirstTrack = true;
        bool blockEnded = false;
        current = in.hasMore() ? in.take() : std::string();
        for (;;) {
            line = tokenizeLine(current);
            bool consumed = true;
            if (line.keyword == Keyword::File) {
                blockEnded = true;
                break;
            }
            if (line.keyword == Keyword::Track) {
                beforeFirstTrack = false;
                // Tracks of another kind (data) make no entry; their lines must not reach the track before.
                track = nullptr;
                if (line.value.find("AUDIO") != std::string::npos) {
                    track = templateTrack();
                    file->addTrack(track);
                }
            } else if (beforeFirstTrack) {
                if (line.keyword == Keyword::Index)
                    in.warn("Unexpected tag in line: %s, file: %s", current);
                else if (line.keyword == Keyword::DiscId)
                    file->setDiscId(files::text(unquoted(line.value)));
                else if (line.keyword == Keyword::Catalog)
                    file->setCatalog(files::text(unquoted(line.value)));
                else if (line.keyword == Keyword::CdTextFile)
                    file->setCdTextFile(files::text(unquoted(line.value)));
                else
                    sheetLine(line);
            } else if (!track) {
                // Lines of a data track.
            } else if (line.keyword == Keyword::Index) {
                const std::size_t blank = line.value.find_first_of(" \t");
                if (blank == std::string::npos) {
                    in.warn("Unexpected Index format in line: %s, file: %s", current);
                } else {
                    const std::string numberText = line.value.substr(0, blank);
                    int number = numberText.empty() || numberText.size() > 3 ? -1 : 0;
                    for (char c : numberText)
                        number = (c >= '0' && c <= '9' && number >= 0) ? number * 10 + (c - '0') : -1;
                    const zimra::String time = files::text(trimBlanks(line.value.substr(blank + 1)));
                    if (number < 0 || number > 99) {
                        in.warn("Invalid track index in line: %s, file: %s", current);
                    } else if (!splitIndexes || number < 2) {
                        track->setIndex(number, time);
                    } else {
                        zimra::P<ICueSheetTrack> part = track->clone(false);
                        part->setIndex(1, time);
                        file->addTrack(part);
                        if (!in.hasMore())
                            break;
                        current = trimBlanks(in.take());
                        if (current.size() >= 4 && (current[0] | 0x20) == 'r' && (current[1] | 0x20) == 'e' &&
                            (current[2] | 0x20) == 'm' && current[3] == ' ') {
                            part->setTitle(part->getTitle() + zimra::String(" - ") + files::text(current.substr(4)));
                        } else {
                            consumed = false;
                        }
                    }
                }
            } else {
                const zimra::String text = files::text(unquoted(line.value));
                switch (line.keyword) {
                case Keyword::DiscId: file->setDiscId(text); break;
                case Keyword::Catalog: file->setCatalog(text); break;
                case Keyword::CdTextFile: file->setCdTextFile(text); break;
                case Keyword::Title: track->setTitle(text); break;
                case Keyword::Performer: track->setPerformer(text); break;
                case Keyword::Songwriter: track->setSongwriter(text); break;
                case Keyword::Date: track->setDate(text); break;
                case Keyword::Genre: track->setGenre(text); break;
                default: break;
                }
            }
            if (!consumed)
                continue;
            if (!in.hasMore())
                break;
            current = in.take();
        }
        files->add(file);
        reading = blockEnded;
    }
}

bool CCueSheet::write(const zimra::IURI& target, bool relative) {
    if (files->getCount() == 0)
        return false;
    zimra::P<zimra::IURI> where = target.clone();
    zimra::P<zimra::IURI> base = where->getFolderURI();
    std::vector<std::string> lines;
    int counter = 0;
    for (int32_t i = 0; i < files->getCount(); ++i) {
        const auto* file = zimra::cast<CCueSheetFile>(files->getConst(i));
        if (!file)
            throw zimra::CCastError(files->getConst(i), typeid(CCueSheetFile));
        if (i == 0)
            file->writeHeader(lines, this);
        if (!file->writeFile(lines, counter, base.get(), relative))
            return false;
    }
    std::string bytes = "\xEF\xBB\xBF";
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    files::replaceFile(*where, bytes);
    location = where;
    return true;
}

}  // namespace playlist::cuesheet
