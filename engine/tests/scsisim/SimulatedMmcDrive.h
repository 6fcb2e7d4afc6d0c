// A simulated MMC recorder for tests: CD, DVD and BD media written into a sparse backing store.
#pragma once

#include "SimulatedTarget.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace scsisim {

// Current profiles of the media the drive simulates.
namespace profile {
inline constexpr std::uint16_t None = 0x0000;
inline constexpr std::uint16_t CdRom = 0x0008;
inline constexpr std::uint16_t CdR = 0x0009;
inline constexpr std::uint16_t CdRw = 0x000A;
inline constexpr std::uint16_t DvdRom = 0x0010;
inline constexpr std::uint16_t DvdR = 0x0011;
inline constexpr std::uint16_t DvdRam = 0x0012;
inline constexpr std::uint16_t DvdRwRestricted = 0x0013;
inline constexpr std::uint16_t DvdRwSequential = 0x0014;
inline constexpr std::uint16_t DvdRDl = 0x0015;
inline constexpr std::uint16_t DvdRDlJump = 0x0016;
inline constexpr std::uint16_t DvdPlusRw = 0x001A;
inline constexpr std::uint16_t DvdPlusR = 0x001B;
inline constexpr std::uint16_t DvdPlusRDl = 0x002B;
inline constexpr std::uint16_t BdRom = 0x0040;
inline constexpr std::uint16_t BdR = 0x0041;
inline constexpr std::uint16_t BdRRandom = 0x0042;
inline constexpr std::uint16_t BdRe = 0x0043;
inline constexpr std::uint16_t HdDvdRom = 0x0050;
inline constexpr std::uint16_t HdDvdR = 0x0051;
inline constexpr std::uint16_t HdDvdRam = 0x0052;
}  // namespace profile

class SimulatedMmcDrive final : public SimulatedTarget {
public:
    struct Options {
        std::string vendor = "KILNSIM";
        std::string product = "MMC RECORDER";
        std::string revision = "1.00";
        // Profiles the drive lists; every profile named above by default.
        std::vector<std::uint16_t> profiles;
        // Sparse file for the recorded blocks; in memory when empty.
        std::filesystem::path backingFile;
        bool supportsGetConfiguration = true;
        // Test Unit Ready polls a long operation lasts.
        int longOperationPolls = 3;
    };

    struct Track {
        int number = 0;
        int session = 0;
        std::int32_t start = 0;
        // Reserved size, or the recorded length of a closed track.
        std::int32_t size = 0;
        std::int32_t recorded = 0;
        bool reserved = false;
        bool closed = false;
        bool invisible = false;
        // Control nibble: bit 2 set for data.
        std::uint8_t control = 0x04;
        std::uint8_t dataMode = 1;
        // Blocks of pre-gap (index 0) in front of the track.
        std::int32_t pregap = 0;
        std::int32_t End() const { return start + (closed || reserved ? size : recorded); }
        bool IsAudio() const { return (control & 0x04) == 0; }
    };

    struct TrackSpec {
        std::int32_t length = 0;
        bool audio = false;
        std::uint8_t dataMode = 1;
        std::int32_t pregap = 0;
    };

    SimulatedMmcDrive();
    explicit SimulatedMmcDrive(Options options);
    ~SimulatedMmcDrive() override;

    // Medium handling.
    void InsertMedium(std::uint16_t currentProfile, std::int64_t capacityBlocks = 0);
    void RemoveMedium();
    // Recorded content: a session of tracks laid one after the other (the first from LBA 0).
    void AddSession(const std::vector<TrackSpec>& tracks, bool finalize);
    void SetFormatted(bool formatted) { m_formatted = formatted; }
    void SetBookType(int bookType) { m_bookType = bookType; }
    void SetReportedProfile(std::optional<std::uint16_t> profile) { m_reportedProfile = profile; }
    void SetCdText(std::vector<std::uint8_t> packs) { m_cdText = std::move(packs); }
    void SetDiscTypeByte(std::uint8_t type) { m_discTypeByte = type; }
    void SetOpcTables(std::uint8_t count) { m_opcTables = count; }
    void SetWriteSpeeds(std::vector<std::uint32_t> kbs) { m_writeSpeeds = std::move(kbs); }
    void SetBufferUnderrunProtection(bool supported) { m_bufe = supported; }
    void SetBlockData(std::int32_t lba, const std::vector<std::uint8_t>& bytes);

    // Injected answers: the next `count` commands with this operation code (-1: any) fail with the sense.
    void InjectSense(int opcode, std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int count = 1,
                     int progress = -1);
    void RaiseUnitAttention() { m_unitAttention = true; }
    void SetLongOperationPolls(int polls) { m_options.longOperationPolls = polls; }
    // Blocks the play position moves at every READ SUB-CHANNEL (a second's worth by default).
    void SetSubChannelStep(std::int32_t blocks) { m_subChannelStep = blocks; }

    // What the tests inspect.
    std::uint16_t CurrentProfile() const { return m_profile; }
    const std::vector<Track>& Tracks() const { return m_tracks; }
    int DiscStatus() const;
    int SessionCount() const;
    std::vector<std::uint8_t> WriteParametersPage() const { return m_page05; }
    std::vector<std::uint8_t> CueSheet() const { return m_cueSheet; }
    std::uint32_t ReadSpeed() const { return m_readSpeed; }
    std::uint32_t WriteSpeed() const { return m_writeSpeed; }
    bool Prevented() const { return m_prevented; }
    bool TrayOpen() const { return m_trayOpen; }
    bool Formatted() const { return m_formatted; }
    int OpcCount() const { return m_opcCount; }
    int FormatCount() const { return m_formatCount; }
    int BlankCount() const { return m_blankCount; }
    std::uint32_t BlockLength() const { return m_blockLength; }
    std::int64_t Capacity() const { return m_capacity; }
    std::uint8_t Volume() const { return m_volume; }
    std::vector<std::uint8_t> StoredBlock(std::int32_t lba);
    std::vector<std::vector<std::uint8_t>> commandLog;

    std::uint8_t DeviceType() override { return 0x05; }
    CommandResult Execute(const std::uint8_t* cdb, int cdbLength, DataDirection direction, std::uint8_t* data,
                          std::uint32_t length) override;

private:
    struct Injection {
        int opcode;
        std::uint8_t key, asc, ascq;
        int count;
        int progress;
    };
    struct LongOperation {
        int remaining = 0;
        int total = 0;
        std::uint8_t asc = 0x04, ascq = 0x07;
        std::function<void()> finish;
    };

    // Medium classes.
    bool IsCd() const;
    bool IsDvd() const;
    bool IsBd() const;
    bool IsRom() const;
    bool IsRandomWritable() const;
    bool IsSequential() const;
    bool IsErasable() const;
    bool IsFormattable() const;
    bool HasMedium() const { return m_profile != profile::None && !m_trayOpen; }
    std::uint32_t SpeedUnit() const;
    std::vector<std::uint32_t> Speeds() const;

    // Track helpers.
    Track* OpenTrack();
    Track* TrackAt(std::int32_t lba);
    Track* TrackNumbered(int number);
    int LastSession() const;
    bool SessionClosed(int session) const;
    std::int32_t NextSessionStart() const;
    void StartInvisibleTrack(std::int32_t start);
    void CloseTrack(Track& track);
    void CloseSession(bool finalize);
    std::uint32_t WriteBlockSize(std::int32_t lba) const;

    // Storage.
    std::uint32_t SlotSize() const { return IsCd() ? 2352 : 2048; }
    std::int64_t SlotOf(std::int32_t lba) const { return IsCd() ? static_cast<std::int64_t>(lba) + 150 : lba; }
    void Store(std::int32_t lba, const std::uint8_t* bytes, std::uint32_t length);
    std::vector<std::uint8_t> Load(std::int32_t lba);

    void StartLongOperation(std::uint8_t asc, std::uint8_t ascq, std::function<void()> finish);
    CommandResult Fail(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq, int progress = -1);
    static CommandResult Reply(std::uint8_t* data, std::uint32_t length, const std::vector<std::uint8_t>& reply);

    // Commands.
    CommandResult Inquiry(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult TestUnitReady();
    CommandResult RequestSense(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult GetConfiguration(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadDiscInformation(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadTrackInformation(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadToc(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadCapacity(std::uint8_t* data, std::uint32_t length);
    CommandResult ModeSense(const std::uint8_t* cdb, int cdbLength, std::uint8_t* data, std::uint32_t length);
    CommandResult ModeSelect(const std::uint8_t* cdb, int cdbLength, const std::uint8_t* data,
                             std::uint32_t length);
    CommandResult GetPerformance(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult SetCdSpeed(const std::uint8_t* cdb);
    CommandResult SetStreaming(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length);
    CommandResult ReserveTrack(const std::uint8_t* cdb);
    CommandResult SendCueSheet(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length);
    CommandResult Write(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length);
    CommandResult SynchronizeCache(const std::uint8_t* cdb);
    CommandResult CloseTrackSession(const std::uint8_t* cdb);
    CommandResult Blank(const std::uint8_t* cdb);
    CommandResult FormatUnit(const std::uint8_t* cdb, const std::uint8_t* data, std::uint32_t length);
    CommandResult ReadFormatCapacities(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadDiscStructure(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult Read10(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadCd(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult StartStopUnit(const std::uint8_t* cdb);
    CommandResult PreventAllow(const std::uint8_t* cdb);
    CommandResult PlayAudio(const std::uint8_t* cdb);
    CommandResult ReadSubChannel(const std::uint8_t* cdb, std::uint8_t* data, std::uint32_t length);
    CommandResult ReadBufferCapacity(std::uint8_t* data, std::uint32_t length);

    std::vector<std::uint8_t> BuildPage(std::uint8_t code) const;
    void AppendFeatures(std::vector<std::uint8_t>& out, int requestType, std::uint16_t start) const;

    Options m_options;
    std::uint16_t m_profile = profile::None;
    std::optional<std::uint16_t> m_reportedProfile;
    std::int64_t m_capacity = 0;
    bool m_formatted = false;
    int m_bookType = 0;
    std::uint8_t m_discTypeByte = 0;
    std::uint8_t m_opcTables = 0;
    std::vector<std::uint8_t> m_cdText;
    std::vector<std::uint32_t> m_writeSpeeds;
    bool m_bufe = true;
    std::vector<Track> m_tracks;
    std::map<int, bool> m_sessionClosed;
    bool m_finalized = false;

    std::vector<std::uint8_t> m_page05;
    std::vector<std::uint8_t> m_page1D;
    std::uint8_t m_volume = 255;
    std::uint32_t m_blockLength = 2048;
    std::vector<std::uint8_t> m_cueSheet;
    std::optional<std::int32_t> m_saoNext;
    std::int32_t m_saoEnd = 0;
    std::uint32_t m_readSpeed = 0xFFFF;
    std::uint32_t m_writeSpeed = 0xFFFF;
    bool m_prevented = false;
    bool m_trayOpen = false;
    bool m_unitAttention = false;
    int m_opcCount = 0;
    int m_formatCount = 0;
    int m_blankCount = 0;
    std::deque<Injection> m_injections;
    std::optional<LongOperation> m_longOperation;
    std::array<std::uint8_t, 32> m_lastSense{};
    bool m_playing = false;
    std::int32_t m_playPosition = 0;
    std::int32_t m_playEnd = 0;
    std::int32_t m_subChannelStep = 75;

    int m_fd = -1;
    std::map<std::int64_t, std::vector<std::uint8_t>> m_memory;
};

}  // namespace scsisim
