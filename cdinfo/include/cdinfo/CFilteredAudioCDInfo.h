// Selecting and ordering the answers of a lookup for display.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "cdinfo/CAudioCDInfo.h"
#include "zimra/IMutex.h"

namespace cdinfo {

using AnswerList = std::vector<zimra::P<CAudioCDInfo>>;

// Title, artist and a first track with a title.
bool isValidAnswer(const CAudioCDInfo* answer);

class CFilteredAudioCDInfo : public zimra::CObject {
public:
    explicit CFilteredAudioCDInfo(int32_t minRelevance);

    // Keeps the valid answers at or above the threshold that accept takes, ordered by isBefore (stably),
    // then finish; false when a step failed and the handler was told.
    bool filter(const AnswerList& input, IDiscInfoHandler* handler);
    AnswerList getFilteredResults() const;

protected:
    virtual void prepare(const AnswerList& input, IDiscInfoHandler* handler) = 0;
    virtual bool accept(const CAudioCDInfo& answer, IDiscInfoHandler* handler) = 0;
    virtual bool isBefore(const zimra::P<CAudioCDInfo>& a, const zimra::P<CAudioCDInfo>& b,
                          IDiscInfoHandler* handler) = 0;
    virtual void finish(IDiscInfoHandler* handler);

    AnswerList filtered;

private:
    zimra::P<zimra::IMutex> lock;
    int32_t minRelevance;
};

// One answer per artist, higher relevance first; answers without a genre take the genre of another answer
// of the same artist.
class CDefaultAudioCDFilter : public CFilteredAudioCDInfo {
public:
    explicit CDefaultAudioCDFilter(int32_t minRelevance) : CFilteredAudioCDInfo(minRelevance) {}

protected:
    void prepare(const AnswerList& input, IDiscInfoHandler* handler) override;
    bool accept(const CAudioCDInfo& answer, IDiscInfoHandler* handler) override;
    bool isBefore(const zimra::P<CAudioCDInfo>& a, const zimra::P<CAudioCDInfo>& b,
                  IDiscInfoHandler* handler) override;
    void finish(IDiscInfoHandler* handler) override;
    // The artist lower-cased without " ,.-\/_()[]"; empty for a missing or invalid answer.
    virtual std::string makeArtistKey(const CAudioCDInfo* answer) const;

private:
    std::map<std::string, zimra::String> genres;
    std::vector<std::string> seenArtists;
};

}  // namespace cdinfo
