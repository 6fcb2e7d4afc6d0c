// A driver opened on one drive: its record, host, devices, per-medium strategy objects and caches.
#pragma once

#include "scsi/drivers/DriverRecord.h"
#include "vexa/CPtr.h"
#include "vexa/IProperties.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace scsi {

class AspiCmd;
class ScsiCDRom;
class ScsiDevice;

// GET CONFIGURATION answers kept per drive: feature codes 0000h-011Fh.
struct FeatureCache {
    static constexpr int kCodes = 288;
    enum State : std::uint8_t { NotAsked = 0, Cached = 1, Absent = 3 };
    bool loaded = false;
    std::array<std::uint8_t, kCodes> state{};
    // A cached entry is a one-feature GET CONFIGURATION reply.
    std::array<std::vector<std::uint8_t>, kCodes> entries;
};

struct MediumStrategy {
    const MediumStrategyTable* table = nullptr;
    DriverContext* owner = nullptr;
    DriverContext* context = nullptr;
    vexa::CPtr<vexa::IProperties> properties;
};

struct DriverContext {
    const DriverRecord* record = nullptr;
    // Attached by the host after the driver is opened; nothing is posted while it is null.
    vexa::CPtr<DriverHost> host;
    std::int32_t lockCount = 0;
    vexa::CPtr<EngineGlobal> engine;
    std::array<MediumStrategy*, kMediumCount> strategyObjects{};
    ScsiDevice* device = nullptr;
    AspiCmd* command = nullptr;
    std::int32_t pendingSkipBlocks = 0;
    std::int32_t deviceNumber = 0;
    std::int32_t sessionPrepared = 0;
    std::int32_t cueSheetLength = 0;
    std::array<std::uint8_t, 2040> cueSheet{};
    // The cue-sheet mode of the session (its SAO data form).
    std::int32_t sectorMode = 0;
    std::int32_t writeMode = 0;
    std::uint8_t dataSent = 0;
    ScsiCDRom* reader = nullptr;
    std::uint8_t exactReadBufferSize = 1;
    vexa::CPtr<vexa::IProperties> properties;
    FeatureCache features;
    std::array<MediumStrategy, kMediumCount> strategies;
    std::int32_t writeCount = 0;
    std::int32_t tryCount = 0;
    // Caches of the mode-page functions: accepted write modes (0 = not probed) and the short page 2Ah.
    std::uint32_t writeModeFlags = 0;
    std::vector<std::uint8_t> shortCapabilities;

    // The objects the context owns (the opening code hands them over).
    std::unique_ptr<ScsiDevice> ownedDevice;
    std::unique_ptr<ScsiCDRom> ownedReader;

    DriverContext();
    ~DriverContext();
    DriverContext(const DriverContext&) = delete;
    DriverContext& operator=(const DriverContext&) = delete;
};

// Stores the record and points each strategy object's table at the record's table for its medium.
void BindRecord(DriverContext* context, const DriverRecord* record);
// Keeps the driver properties and gives every medium its own set: keys that begin with the medium's
// name (the longest medium name that begins a key owns it) without that prefix, then for the CD media
// the keys of no medium or of other media unchanged, then DVD-ROM's keys for every DVD medium, then
// DVD-RW's for "DVD-RW (RO)" and DVD+R's for "DVD+R DL"; a key already present wins.
void SplitProperties(DriverContext* context, vexa::IProperties* properties);
// The position of the strategy object among its owner's; 0 when it is none of them.
std::int32_t MediumIndexOfStrategy(const MediumStrategy* strategy);

}  // namespace scsi
