// The class-based design's picture of a disc's tracks, with MSF triples and the address conversions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace scsi {

struct MsfTriple {
    MsfTriple() = default;
    MsfTriple(std::uint8_t m, std::uint8_t s, std::uint8_t f) : minute(m), second(s), frame(f) {}
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t frame = 0;
    bool operator==(const MsfTriple&) const = default;
};

// Frames: 75 a second, 4500 a minute; a block address counts frames from the program area, whose
// absolute MSF is 00:02:00.
std::int32_t MsfToFrames(const MsfTriple& triple);
std::int32_t MsfToLba(const MsfTriple& triple);
void LbaToMsfTriple(MsfTriple& triple, std::int32_t address);
void FramesToMsfTriple(MsfTriple& triple, std::int32_t count);
void LbaToMsf(std::int32_t address, std::uint8_t* minute, std::uint8_t* second, std::uint8_t* frame);
std::int32_t MsfToBlock(int minute, int second, int frame);
std::int32_t BcdMsfToBlock(std::uint8_t minute, std::uint8_t second, std::uint8_t frame);
std::uint8_t BcdToBin(std::uint8_t bcd);
std::uint8_t BinToBcd(std::uint8_t value);
void SleepSeconds(int seconds);
// Address arithmetic on drive answers is done in 64 bits and brought back into range here.
std::int32_t ClampToInt32(std::int64_t value);

namespace trackkind {
inline constexpr std::int16_t Mode1 = 1;
inline constexpr std::int16_t Mode2 = 2;
inline constexpr std::int16_t DataOther = 3;
inline constexpr std::int16_t Audio = 15;
}  // namespace trackkind

struct TrackEntry {
    // Empty entry: number 0, start 00:02:00.
    TrackEntry();
    // From a table of contents: lengths and pregap as frame counts.
    TrackEntry(std::int16_t number, std::int16_t kind, const MsfTriple& start, std::int32_t lengthFrames,
               std::int32_t pregapFrames);
    // From triples.
    TrackEntry(std::int16_t number, std::int16_t kind, const MsfTriple& start, const MsfTriple& length,
               const MsfTriple& pregap, const MsfTriple& postgap, const MsfTriple& fullLength);

    std::int16_t number = 0;
    std::int16_t kind = 0;
    MsfTriple start{0, 2, 0};
    MsfTriple length;
    // In entries built from a table of contents: the length + 150 frames.
    MsfTriple fullLength;
    MsfTriple pregap;
    MsfTriple postgap;
    // 1 in every new entry; the reader keeps an entry's session number here.
    std::int16_t selected = 1;
    std::string name;
    std::string text;
    // 4 for data kinds 1-3, else 0.
    std::int16_t dataMarker = 0;

    void SetMarkerByKind();
};

inline std::int16_t GetKind(const TrackEntry& entry) { return entry.kind; }

class TrackList {
public:
    static constexpr int kMaxEntries = 100;

    TrackList();
    void CopyFrom(const TrackList& other);

    // Entry i; an index outside the count reads the last of the 100 entries.
    TrackEntry& Entry(int index);
    const TrackEntry& Entry(int index) const;
    // Appends a copy; false when the list is full.
    bool Append(const TrackEntry& entry);

    MsfTriple TotalLength() const;
    void SetLabel(const char* text);
    std::int16_t SetDiscKind(std::int16_t kind);
    bool CheckConsistency() const;

    std::array<std::uint32_t, 5> header{};
    std::int16_t count = 0;
    std::int16_t discKind = 0;
    std::int16_t sessionCount = 1;
    std::uint8_t flag = 0;
    std::string label;
    std::string secondText;

private:
    std::array<TrackEntry, kMaxEntries> m_entries;
};

}  // namespace scsi
