// The CUE sheet track and the time texts of index marks.
#include "playlist/cuesheet/CCueSheetTrack.h"

#include <cmath>

#include "../PlaylistFiles.h"
#include "CueText.h"
#include "zimra/Create.h"
#include "zimra/IString.h"

namespace playlist::cuesheet {

namespace {

int partValue(std::string_view part) {
    long value = 0;
    for (char c : part) {
        if (c < '0' || c > '9' || value > 100000000)
            return 0;
        value = value * 10 + (c - '0');
    }
    return static_cast<int>(value);
}

std::string twoDigits(long long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

double msfToSeconds(const zimra::String& time) {
    const std::string text = files::utf8(time);
    if (text.empty())
        return -1.0;
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos)
        return -1.0;
    const std::string_view view = text;
    return partValue(view.substr(0, first)) * 60.0 + partValue(view.substr(first + 1, second - first - 1)) +
           partValue(view.substr(second + 1)) / 75.0;
}

zimra::String secondsToMsf(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds))
        return zimra::String("");
    long long minutes = static_cast<long long>(seconds / 60);
    const double rest = seconds - static_cast<double>(minutes) * 60;
    long long whole = static_cast<long long>(rest);
    long long frames = files::roundWhole((rest - static_cast<double>(whole)) * 75);
    if (frames >= 75) {
        frames -= 75;
        ++whole;
    }
    if (whole >= 60) {
        whole -= 60;
        ++minutes;
    }
    return files::text(twoDigits(minutes) + ":" + twoDigits(whole) + ":" + twoDigits(frames));
}

CCueSheetTrack::CCueSheetTrack(const zimra::String& albumText, const zimra::String& performerText)
    : indexes{zimra::String(""), zimra::String("")},
      title(""),
      album(albumText),
      performer(performerText),
      genre(""),
      date(""),
      songwriter("") {}

bool CCueSheetTrack::hasPregap() const {
    return !indexes[0]->isEmpty();
}

zimra::String CCueSheetTrack::getIndex(int n) const {
    return n >= 0 && n < getIndexCount() ? indexes[static_cast<std::size_t>(n)] : zimra::String("");
}

void CCueSheetTrack::setIndex(int n, const zimra::String& time) {
    if (n < 0)
        return;
    if (static_cast<std::size_t>(n) >= indexes.size())
        indexes.resize(static_cast<std::size_t>(n) + 1, zimra::String(""));
    indexes[static_cast<std::size_t>(n)] = time;
}

double CCueSheetTrack::getIndexSeconds(int n) const {
    return n >= 0 && n < getIndexCount() ? msfToSeconds(indexes[static_cast<std::size_t>(n)]) : -1.0;
}

void CCueSheetTrack::setIndexSeconds(int n, double seconds) {
    if (n >= 0)
        setIndex(n, secondsToMsf(seconds));
}

double CCueSheetTrack::getStartSeconds() const {
    return getIndexSeconds(hasPregap() ? 0 : 1);
}

zimra::P<ICueSheetTrack> CCueSheetTrack::clone(bool withIndexes) const {
    auto copy = zimra::create<CCueSheetTrack>(album);
    copy->setPerformer(performer);
    copy->setTitle(title);
    copy->setDate(date);
    copy->setGenre(genre);
    copy->setSongwriter(songwriter);
    if (withIndexes)
        for (int i = 0; i < getIndexCount(); ++i)
            copy->setIndex(i, indexes[static_cast<std::size_t>(i)]);
    return copy;
}

bool CCueSheetTrack::write(std::vector<std::string>& lines, int trackNumber, bool withCdText) const {
    if (title->isEmpty() || indexes[1]->isEmpty())
        return false;
    lines.push_back("  TRACK " + twoDigits(trackNumber) + " AUDIO");
    lines.push_back("    TITLE " + quoted(files::utf8(title)));
    if (withCdText && !performer->isEmpty())
        lines.push_back("    PERFORMER " + quoted(files::utf8(performer)));
    if (withCdText && !songwriter->isEmpty())
        lines.push_back("    SONGWRITER " + quoted(files::utf8(songwriter)));
    if (hasPregap())
        lines.push_back("    INDEX 00 " + files::oneLine(files::utf8(indexes[0])));
    lines.push_back("    INDEX 01 " + files::oneLine(files::utf8(indexes[1])));
    for (std::size_t i = 2; i < indexes.size(); ++i)
        lines.push_back("    INDEX " + twoDigits(static_cast<long long>(i)) + " " + files::oneLine(files::utf8(indexes[i])));
    return true;
}

}  // namespace playlist::cuesheet
