// Drives and media: a drive (recorder, interface id 7) and the medium in it (disc information, id 9).
#pragma once

#include "vexa/IEnum.h"
#include "vexa/IReadStream.h"
#include "vexa/ISession.h"

#include <cstddef>

namespace vexa {

// The engine's 375-byte description of a device.
struct DeviceInfo {
    std::uint8_t bytes[375];

    static constexpr std::size_t kVendor = 4;        // 8 bytes, blank-padded
    static constexpr std::size_t kProduct = 12;      // 16 bytes, blank-padded
    static constexpr std::size_t kRevision = 28;     // 4 bytes
    static constexpr std::size_t kDeviceName = 32;   // zero-terminated, up to 25 bytes
    static constexpr std::size_t kHostAdapter = 57;  // signed byte
    static constexpr std::size_t kTargetId = 58;     // signed byte
    static constexpr std::size_t kLun = 59;          // signed byte
    static constexpr std::size_t kDrivePath = 94;    // zero-terminated, up to 281 bytes

    const char* deviceName() const { return reinterpret_cast<const char*>(bytes + kDeviceName); }
    const char* drivePath() const { return reinterpret_cast<const char*>(bytes + kDrivePath); }
    std::int8_t hostAdapter() const { return static_cast<std::int8_t>(bytes[kHostAdapter]); }
    std::int8_t targetId() const { return static_cast<std::int8_t>(bytes[kTargetId]); }
};
static_assert(sizeof(DeviceInfo) == 375);

// The engine's 70-byte record of what a device does with one disc type.
struct DiscTypeInfo {
    std::uint8_t bytes[70];

    static constexpr std::size_t kReads = 20;
    static constexpr std::size_t kWrites = 21;
    static constexpr std::size_t kErases = 22;
    static constexpr std::size_t kQuickErase = 23;
    static constexpr std::size_t kMaxWriteSpeedKBs = 24;  // 32-bit little-endian

    bool writes() const { return bytes[kWrites] != 0; }
};
static_assert(sizeof(DiscTypeInfo) == 70);

// Medium states.
namespace mediumstate {
inline constexpr std::int32_t None = -1;
inline constexpr std::int32_t Blank = 0;
inline constexpr std::int32_t Appendable = 1;
inline constexpr std::int32_t Complete = 2;
}  // namespace mediumstate

// A write speed the medium offers (interface id 146).
struct IWriteSpeedDescriptor : virtual IInterface {
    virtual double getSpeedKBs() = 0;

protected:
    virtual ~IWriteSpeedDescriptor() = default;
};

// The medium in a drive.
struct IDiscInfo : virtual IInterface {
    virtual std::int32_t getDiscType() = 0;
    virtual std::int32_t getState() = 0;
    virtual std::int32_t getSessionCount() = 0;
    // 2048-byte blocks.
    virtual std::int64_t getCapacityBlocks() = 0;
    virtual std::int64_t getUsedBlocks() = 0;
    virtual std::int64_t getFreeBlocks() = 0;
    virtual bool isErasable() = 0;
    // Over IWriteSpeedDescriptor elements (id 146).
    virtual IEnum* enumerateWriteSpeeds() = 0;
    // The last recorded session, or null on a blank medium.
    virtual ISession* getLastSession() = 0;
    // The recorded blocks from block 0, or null on a blank medium.
    virtual IReadStream* openReadStream() = 0;

protected:
    virtual ~IDiscInfo() = default;
};

struct IRecorder : virtual IInterface {
    virtual bool getInformation(DeviceInfo* out) = 0;
    virtual bool getDiscTypeInfo(std::int32_t discType, DiscTypeInfo* out) = 0;
    // The medium in the drive (id 9) with a reference, or null when the drive is empty.
    virtual IDiscInfo* getMedium() = 0;
    // Reads the medium again (after a write or an erase); the new medium or null.
    virtual IDiscInfo* reloadMedium(std::int32_t flags) = 0;
    virtual bool eject() = 0;
    virtual bool closeTray() = 0;
    virtual bool lockTray(bool locked) = 0;
    virtual bool isWriter() = 0;

protected:
    virtual ~IRecorder() = default;
};

}  // namespace vexa
