// An audio CD's table of contents as the CD-information lookup needs it: disc id and query texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace cdinfo {

class CDiscInfo : public zimra::CObject {
public:
    CDiscInfo() = default;
    CDiscInfo(const CDiscInfo&) = default;
    CDiscInfo& operator=(const CDiscInfo&) = default;

    // Start and length in frames of 1/75 s (start without the 150 frames of lead-in), pre-gap length.
    void addTrack(int32_t start, int32_t preGap, int32_t frames);
    // Entry 0 is a hidden track in the first track's pre-gap: it counts in neither the id nor the queries.
    void setHiddenTrackInPregap(bool hidden);
    bool isHiddenTrackInPregap() const { return hiddenTrackInPregap; }
    // The last entry is a data track after the audio tracks.
    void setAppendedHiddenDataTrack(bool appended);
    bool hasAppendedHiddenDataTrack() const { return appendedHiddenDataTrack; }
    bool isTrustedToc() const { return trustedToc; }
    void setTrustedToc(bool trusted) { trustedToc = trusted; }
    int32_t getTrackCount() const { return static_cast<int32_t>(frames.size()); }
    int32_t getTrackStart(int32_t i) const { return start.at(static_cast<std::size_t>(i)); }

    void computeDiscID();
    // The CDDB/freedb disc id; all bits set for an empty table.
    uint32_t getDiscID();
    int32_t getLastTrackEndOffset();
    int32_t getLengthSeconds();
    // "cddb+query+..." and the colon-separated offsets; empty for an empty table.
    zimra::String getQuery();
    zimra::String getQueryEx();
    void buildQueries();
    zimra::String toJson(bool pretty);

private:
    static constexpr uint32_t kNotComputed = 0xFFFFFFFFu;
    void changed();

    std::string query;
    std::string queryEx;
    bool trustedToc = true;
    uint32_t discId = kNotComputed;
    std::vector<int32_t> start;
    std::vector<int32_t> preGap;
    std::vector<int32_t> frames;
    int32_t lastTrackEndOffset = 0;
    int32_t lengthSeconds = 0;
    bool hiddenTrackInPregap = false;
    bool appendedHiddenDataTrack = false;
};

}  // namespace cdinfo
