// What the table-driven drivers read of the engine's description of a recording: disc, sessions, tracks.
#pragma once

#include <cstdint>

namespace scsi {

class IWriteDisc;
class IWriteSession;

class IWriteTrack {
public:
    virtual ~IWriteTrack() = default;
    virtual std::int32_t Number() = 0;
    // 1 mode 1 data, 2 mode 2 data, 3 audio.
    virtual std::int32_t Kind() = 0;
    virtual std::int32_t SectorType() = 0;
    // Sub-kind of a mode 2 track (9, 11, 13 or 14).
    virtual std::int32_t DataSubKind() = 0;
    virtual std::uint8_t Control() = 0;
    virtual std::int64_t StartAddress() = 0;
    virtual std::int64_t Length() = 0;
    virtual std::int32_t BlockSize() = 0;
    virtual std::int64_t PregapLength() = 0;
    virtual IWriteSession* Session() = 0;
};

class IWriteSession {
public:
    virtual ~IWriteSession() = default;
    virtual IWriteDisc* Disc() = 0;
    virtual std::int32_t Number() = 0;
    virtual std::int64_t StartAddress() = 0;
    virtual std::int32_t TrackCount() = 0;
    virtual IWriteTrack* Track(std::int32_t index) = 0;
};

class IWriteDisc {
public:
    virtual ~IWriteDisc() = default;
    virtual std::int32_t SessionCount() = 0;
    virtual bool Finalize() = 0;
    virtual std::int32_t LastSessionNumber() = 0;
    // 20h for a CD-ROM XA disc.
    virtual std::int32_t Type() = 0;
};

}  // namespace scsi
