// Selecting and ordering the answers of a lookup for display.
#include "cdinfo/CFilteredAudioCDInfo.h"

#include <algorithm>

#include "CdinfoText.h"
#include "zimra/CScopedLock.h"
#include "zimra/IMutexFactory.h"
#include "zimra/IString.h"

namespace cdinfo {

using text::str;
using text::utf8;

bool isValidAnswer(const CAudioCDInfo* answer) {
    return answer && !answer->album->isEmpty() && !answer->artist->isEmpty() && !answer->tracks.empty() &&
           !answer->tracks.front()->title->isEmpty();
}

CFilteredAudioCDInfo::CFilteredAudioCDInfo(int32_t threshold) : lock(zimra::createMutex()), minRelevance(threshold) {}

void CFilteredAudioCDInfo::finish(IDiscInfoHandler*) {}

bool CFilteredAudioCDInfo::filter(const AnswerList& input, IDiscInfoHandler* handler) {
    zimra::CScopedLock hold(lock);
    filtered.clear();
    if (input.empty())
        return true;
    try {
        prepare(input, handler);
        for (const zimra::P<CAudioCDInfo>& answer : input)
            if (isValidAnswer(answer.get()) && answer->relevance >= minRelevance && accept(*answer, handler))
                filtered.push_back(answer);
        if (!filtered.empty()) {
            std::stable_sort(filtered.begin(), filtered.end(),
                             [&](const zimra::P<CAudioCDInfo>& a, const zimra::P<CAudioCDInfo>& b) {
                                 return isBefore(a, b, handler);
                             });
            finish(handler);
        }
        return true;
    } catch (const zimra::CException& error) {
        if (handler)
            handler->reportError(error, true, zimra::String("Error filtering cdinfo."));
    } catch (const std::exception& error) {
        if (handler)
            handler->reportMessage(str(std::string("Error filtering cdinfo: ") + error.what()));
    }
    return false;
}

AnswerList CFilteredAudioCDInfo::getFilteredResults() const {
    zimra::CScopedLock hold(lock);
    return filtered;
}

namespace {

std::string lowered(const zimra::String& value) {
    return utf8(zimra::String(value->toLower()));
}

}  // namespace

std::string CDefaultAudioCDFilter::makeArtistKey(const CAudioCDInfo* answer) const {
    if (!isValidAnswer(answer))
        return {};
    std::string key;
    for (char c : lowered(answer->artist))
        if (std::string_view(" ,.-\\/_()[]").find(c) == std::string_view::npos)
            key += c;
    return key;
}

void CDefaultAudioCDFilter::prepare(const AnswerList& input, IDiscInfoHandler*) {
    genres.clear();
    for (const zimra::P<CAudioCDInfo>& answer : input)
        if (isValidAnswer(answer.get()) && !answer->genre->isEmpty())
            genres[makeArtistKey(answer.get())] = answer->genre;
}

bool CDefaultAudioCDFilter::accept(const CAudioCDInfo& answer, IDiscInfoHandler*) {
    const std::string artist = lowered(answer.artist);
    if (std::find(seenArtists.begin(), seenArtists.end(), artist) != seenArtists.end())
        return false;
    seenArtists.push_back(artist);
    return true;
}

bool CDefaultAudioCDFilter::isBefore(const zimra::P<CAudioCDInfo>& a, const zimra::P<CAudioCDInfo>& b,
                                     IDiscInfoHandler*) {
    return (a ? a->relevance : 0) > (b ? b->relevance : 0);
}

void CDefaultAudioCDFilter::finish(IDiscInfoHandler*) {
    for (const zimra::P<CAudioCDInfo>& answer : filtered) {
        if (!answer->genre->isEmpty())
            continue;
        auto found = genres.find(makeArtistKey(answer.get()));
        if (found != genres.end())
            answer->setGenre(found->second, false);
    }
}

}  // namespace cdinfo
