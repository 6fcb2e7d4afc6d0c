// Track list, track entries and the LBA, MSF and BCD conversions of the device classes.
#include "scsi/devices/TrackList.h"

#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace scsi {

std::int32_t MsfToFrames(const MsfTriple& t) { return t.minute * 4500 + t.second * 75 + t.frame; }
std::int32_t MsfToLba(const MsfTriple& t) { return MsfToFrames(t) - 150; }

void FramesToMsfTriple(MsfTriple& triple, std::int32_t count) {
    std::int32_t minute = count / 4500;
    triple.minute = static_cast<std::uint8_t>(minute);
    triple.second = static_cast<std::uint8_t>(count / 75 - minute * 60);
    triple.frame = static_cast<std::uint8_t>(count % 75);
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

void LbaToMsfTriple(MsfTriple& triple, std::int32_t address) {
    FramesToMsfTriple(triple, ClampToInt32(static_cast<std::int64_t>(address) + 150));
}

void LbaToMsf(std::int32_t address, std::uint8_t* minute, std::uint8_t* second, std::uint8_t* frame) {
    MsfTriple triple;
    LbaToMsfTriple(triple, address);
    *minute = triple.minute;
    *second = triple.second;
    *frame = triple.frame;
}

std::int32_t MsfToBlock(int minute, int second, int frame) { return minute * 4500 + second * 75 + frame - 150; }

std::uint8_t BcdToBin(std::uint8_t bcd) { return static_cast<std::uint8_t>((bcd >> 4) * 10 + (bcd & 0x0F)); }

std::uint8_t BinToBcd(std::uint8_t value) { return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10)); }

std::int32_t BcdMsfToBlock(std::uint8_t minute, std::uint8_t second, std::uint8_t frame) {
    return MsfToBlock(BcdToBin(minute), BcdToBin(second), BcdToBin(frame));
}

void SleepSeconds(int seconds) { Clock().SleepMs(static_cast<std::int64_t>(seconds) * 1000); }

namespace tracklist_cpp {
std::string TrackName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Track%02d", number);
    return name;
}
}  // namespace tracklist_cpp

void TrackEntry::SetMarkerByKind() { dataMarker = (kind >= 1 && kind <= 3) ? 4 : 0; }

TrackEntry::TrackEntry() : name(tracklist_cpp::TrackName(0)) { SetMarkerByKind(); }

TrackEntry::TrackEntry(std::int16_t number_, std::int16_t kind_, const MsfTriple& start_, std::int32_t lengthFrames,
                       std::int32_t pregapFrames)
    : number(number_), kind(kind_), start(start_), name(tracklist_cpp::TrackName(number_)) {
    FramesToMsfTriple(length, lengthFrames);
    FramesToMsfTriple(fullLength, lengthFrames + 150);
    FramesToMsfTriple(pregap, pregapFrames);
    SetMarkerByKind();
}

TrackEntry::TrackEntry(std::int16_t number_, std::int16_t kind_, const MsfTriple& start_, const MsfTriple& length_,
                       const MsfTriple& pregap_, const MsfTriple& postgap_, const MsfTriple& fullLength_)
    : number(number_), kind(kind_), start(start_), length(length_), fullLength(fullLength_), pregap(pregap_),
      postgap(postgap_), name(tracklist_cpp::TrackName(number_)) {
    SetMarkerByKind();
}

TrackList::TrackList() = default;

void TrackList::CopyFrom(const TrackList& other) {
    header = other.header;
    count = other.count;
    m_entries = other.m_entries;
    discKind = other.discKind;
    sessionCount = other.sessionCount;
    flag = other.flag;
    label = other.label;
    secondText = other.secondText;
}

TrackEntry& TrackList::Entry(int index) {
    return (index >= 0 && index < count) ? m_entries[static_cast<std::size_t>(index)] : m_entries.back();
}

const TrackEntry& TrackList::Entry(int index) const {
    return (index >= 0 && index < count) ? m_entries[static_cast<std::size_t>(index)] : m_entries.back();
}

bool TrackList::Append(const TrackEntry& entry) {
    if (count >= kMaxEntries)
        return false;
    m_entries[static_cast<std::size_t>(count++)] = entry;
    return true;
}

MsfTriple TrackList::TotalLength() const {
    std::int32_t frames = 0;
    for (int i = 0; i < count; ++i) {
        frames += MsfToFrames(m_entries[static_cast<std::size_t>(i)].length);
        if (i > 0)
            frames += MsfToFrames(m_entries[static_cast<std::size_t>(i)].pregap);
    }
    MsfTriple total;
    FramesToMsfTriple(total, frames);
    return total;
}

void TrackList::SetLabel(const char* text) { label = text ? std::string(text).substr(0, 99) : std::string(); }

std::int16_t TrackList::SetDiscKind(std::int16_t kind) {
    discKind = kind;
    if (kind == 3 || kind == 4) {
        for (int i = 0; i < count; ++i) {
            TrackEntry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.kind == trackkind::Mode1) {
                entry.kind = trackkind::Mode2;
                entry.dataMarker = 4;
            }
        }
    }
    return kind;
}

bool TrackList::CheckConsistency() const {
    if (count < 2)
        return true;
    for (int i = 0; i + 1 < count; ++i) {
        const TrackEntry& a = m_entries[static_cast<std::size_t>(i)];
        const TrackEntry& b = m_entries[static_cast<std::size_t>(i + 1)];
        long long end = MsfToFrames(a.start) + MsfToFrames(a.length) - 150;
        long long next = MsfToFrames(b.start) - MsfToFrames(b.pregap) - 150;
        TracePrintf("TestKonsistenz; ende Track(%d): %lld, start Track(%d): %lld", i + 1, end, i + 2, next);
        if (end != next)
            return false;
    }
    return true;
}

}  // namespace scsi
