// An audio CD's table of contents: disc id and query texts.
#include "cdinfo/CDiscInfo.h"

#include <cstdio>

#include "zimra/StringConversion.h"

namespace cdinfo {

namespace {

int32_t digitSum(int64_t value) {
    int32_t sum = 0;
    while (value > 0) {
        sum += static_cast<int32_t>(value % 10);
        value /= 10;
    }
    return sum;
}

std::string hex8(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", value);
    return text;
}

}  // namespace

void CDiscInfo::changed() {
    discId = kNotComputed;
    // Texts built from the old table would name another disc.
    query.clear();
    queryEx.clear();
}

void CDiscInfo::addTrack(int32_t trackStart, int32_t trackPreGap, int32_t trackFrames) {
    start.push_back(trackStart);
    preGap.push_back(trackPreGap);
    frames.push_back(trackFrames);
    changed();
}

void CDiscInfo::setHiddenTrackInPregap(bool hidden) {
    hiddenTrackInPregap = hidden;
    changed();
}

void CDiscInfo::setAppendedHiddenDataTrack(bool appended) {
    appendedHiddenDataTrack = appended;
    changed();
}

void CDiscInfo::computeDiscID() {
    const std::size_t first = hiddenTrackInPregap ? 1 : 0;
    const std::size_t n = start.size();
    int64_t sum = 0, firstOffset = 0, lastOffset = 0;
    for (std::size_t i = first; i < n; ++i) {
        const int64_t offset = static_cast<int64_t>(start[i]) + 150;
        sum += digitSum(offset / 75);
        if (i == first)
            firstOffset = offset;
        lastOffset = offset;
    }
    int64_t end = lastOffset;
    if (n > 0 && n - 1 < frames.size())
        end += frames[n - 1];
    lastTrackEndOffset = static_cast<int32_t>(end);
    lengthSeconds = static_cast<int32_t>(end / 75 - firstOffset / 75);
    const uint32_t count = static_cast<uint32_t>(n > first ? n - first : 0);
    discId = (static_cast<uint32_t>(sum % 255) << 24) | (static_cast<uint32_t>(lengthSeconds) << 8) | count;
}

uint32_t CDiscInfo::getDiscID() {
    if (discId == kNotComputed && !frames.empty())
        computeDiscID();
    return discId;
}

int32_t CDiscInfo::getLastTrackEndOffset() {
    if (frames.empty())
        return 0;
    if (discId == kNotComputed)
        computeDiscID();
    return lastTrackEndOffset;
}

int32_t CDiscInfo::getLengthSeconds() {
    if (frames.empty())
        return 0;
    if (discId == kNotComputed)
        computeDiscID();
    return lengthSeconds;
}

zimra::String CDiscInfo::getQuery() {
    if (query.empty())
        buildQueries();
    return zimra::fromUTF8(query);
}

zimra::String CDiscInfo::getQueryEx() {
    if (queryEx.empty())
        buildQueries();
    return zimra::fromUTF8(queryEx);
}

void CDiscInfo::buildQueries() {
    const std::size_t n = frames.size();
    if (n < 1 || start.size() != n || preGap.size() != n)
        return;
    const std::size_t f = hiddenTrackInPregap ? 1 : 0;
    if (f >= n)
        return;
    std::string q = "cddb+query+" + hex8(getDiscID()) + "+" + std::to_string(n - f) + "+";
    std::string qx;
    int64_t offset = 0;
    for (std::size_t i = f; i < n; ++i) {
        offset = i == f ? static_cast<int64_t>(start[i]) + preGap[i] : static_cast<int64_t>(start[i]) + 150;
        q += std::to_string(offset) + "+";
        if (i == n - 1 && appendedHiddenDataTrack)
            qx += "-";
        qx += std::to_string(offset - 150) + ":";
    }
    const int64_t end = offset + frames[n - 1];
    query = q + std::to_string(end / 75);
    queryEx = qx + std::to_string(end - 150);
}

zimra::String CDiscInfo::toJson(bool pretty) {
    const std::string sep = pretty ? "\n\t" : " ";
    auto flag = [](bool value) { return value ? "true" : "false"; };
    std::string out = "{ \"tracks\" : [";
    for (std::size_t i = 0; i < start.size(); ++i)
        out += std::string(i ? ", " : "") + sep + "{ \"start\" : " + std::to_string(start[i]) +
               ", \"preGap\" : " + std::to_string(preGap[i]) + ", \"frames\" : " + std::to_string(frames[i]) + " }";
    out += " ]," + sep + "\"hiddenTrackInPregap\" : " + flag(hiddenTrackInPregap) + "," + sep +
           "\"appendedHiddenDataTrack\" : " + flag(appendedHiddenDataTrack) + "," + sep +
           "\"isTrustedToc\" : " + flag(trustedToc);
    if (!start.empty())
        out += "," + sep + "\"lastTrackEndOffset\" : " + std::to_string(getLastTrackEndOffset()) + "," + sep +
               "\"lengthSeconds\" : " + std::to_string(getLengthSeconds()) + "," + sep + "\"discID\" : \"" +
               hex8(getDiscID()) + "\"";
    if (!query.empty())
        out += "," + sep + "\"query\" : \"" + query + "\"";
    if (!queryEx.empty())
        out += "," + sep + "\"queryEx\" : \"" + queryEx + "\"";
    return zimra::fromUTF8(out + " }");
}

}  // namespace cdinfo
