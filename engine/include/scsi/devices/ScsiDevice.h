// The recorder interface every per-drive class derives from, with the base behaviour and the track flows.
#pragma once

#include "scsi/devices/ScsiCdDevice.h"

#include <array>
#include <cstdint>
#include <vector>

namespace scsi {

// The write configuration that GetConfig fills and SetConfig applies.
struct WriteConfig {
    std::int16_t speedCode = 0;
    std::uint8_t testWrite = 0;
    std::uint16_t blockSize = 0;
    std::uint8_t formatFlag = 0;
    std::uint8_t mediumBit7 = 0;
    std::uint8_t trackFlagA = 0;
    std::uint8_t mediumNotBit5 = 0;
    std::uint8_t mediumBit6 = 0;
    std::int16_t sectorForm = 0;
    std::uint8_t trackFlagB = 0;
    std::array<std::uint8_t, 4> driveAddress{};
    std::uint8_t trackByte = 0;
    std::array<std::uint8_t, 5> reportBytes{};
    std::uint8_t modeByte = 0;
    std::uint8_t dataForm = 0;
    std::int16_t pauseSeconds = 0;
    std::uint8_t underrunProtect = 0;
};

// Speed codes: 0 for 1x, 1 for 2x, 2 for 4x, the factor itself for 6-80, 99 maximum, -1 unchanged.
std::int16_t SpeedFactorToCode(int factor);
int SpeedCodeToFactor(int code);
// Removes every blank in place (nothing for null).
void RemoveBlanks(char* text);
std::string RemoveBlanks(const std::string& text);

class ScsiDevice : public ScsiCdDevice {
public:
    static constexpr std::uint32_t kTocAreaSize = 796;
    // Driver numbers whose drives are asked for their next writable address before a track starts.
    static bool IsAddressFirstDriver(std::int16_t number);

    explicit ScsiDevice(ScsiManager* manager) : ScsiCdDevice(manager) {}

    // Operations of the CD device that the recorder answers differently.
    bool Inquiry() override;
    bool Write(const void* data, std::uint32_t length) override;
    std::vector<int> GetSpeedList() override;
    std::int16_t GetSpeedCode() override { return 1; }
    bool SetSpeed(std::int16_t factor) override;
    bool IsWriter() override { return true; }
    bool CanReadCDDA() override { return false; }
    int GetLastTrack() override;
    std::int16_t ReadSectors(std::int32_t address, std::uint16_t count, std::uint16_t blockSize) override;
    std::int16_t ReadCDDA(std::int32_t address, std::uint16_t count, int unused) override;
    std::int32_t GetFreeBlocks() override;
    std::int32_t GetCapacity() override { return 325000; }
    bool HasTray() override { return true; }

    // The recorder's own operations, in slot order.
    virtual bool MeasurePregap(std::int32_t trackStart, std::int32_t* pregap);
    virtual bool PlayAudio(std::int32_t address, std::uint16_t length);
    virtual bool PauseAudio();
    virtual bool FixedCapabilityA() { return true; }
    virtual bool FixedCapabilityB() { return false; }
    virtual std::int16_t GetConfig(int unused, WriteConfig* config);
    virtual std::int16_t SetConfig(const WriteConfig& config, int unused);
    virtual bool CanErase() { return false; }
    virtual bool FixedCapabilityC() { return CanErase(); }
    virtual bool EraseDisc();
    virtual bool EraseQuick();
    virtual bool EraseTrack();
    virtual std::int16_t SelectTrack(int track);
    virtual std::int16_t ReadTocFormat(std::uint16_t format, int number);
    virtual std::int16_t ReadTrackToFile(DC_File& file, int track, std::uint16_t blockSize);
    virtual std::int32_t FirstWriteAdress(int unused, int mode, std::int32_t track, int unused2);
    virtual std::int16_t WriteTrack(std::uint8_t modeBits, int mode, int track, int firstValue, int secondValue,
                                    std::uint16_t blockCount, std::int32_t startAddress, int flagBit1, int one);
    virtual std::int16_t WriteTrackFromFile(DC_File& source, int track, std::uint16_t blockSize, int mode,
                                            int firstValue, int secondValue, int flags,
                                            const ProgressCallback& progress);
    virtual bool VerifyTrack(DC_File& file, int track, std::uint16_t blockSize);
    virtual std::int16_t Write_1(std::int32_t address, std::uint16_t blockCount, int flags, std::uint16_t blockSize);
    virtual std::int16_t FlushCache(int a, int b, int track, std::int32_t address, int mode, int flags);
    virtual std::int16_t Fixation(int a, int b, int c, int d);
    virtual bool BeginTrack(std::int32_t blocks, int track, int mode, int firstValue, int secondValue, int flags,
                            const ProgressCallback& progress);
    virtual bool EndTrack(int track, int flags, int mode);
    virtual bool FixedCapabilityD() { return false; }
    virtual bool SupportsDAO() { return false; }
    virtual std::int16_t PrepareDAO(TrackList& list, int unused);
    virtual std::int16_t EndDAO(TrackList& list);
    virtual std::uint32_t GetDataBlockSize() { return 2048; }
    virtual std::uint32_t GetMode2BlockSize() { return 2336; }
    virtual void EncodeSector(const TrackEntry& entry, std::int32_t address, std::uint8_t* sector);
    virtual void ResetWriteState() {}

    // The READ TOC caches and the selected track's record.
    const std::uint8_t* StandardToc() const { return m_tocStandard.data(); }
    const std::uint8_t* SessionToc() const { return m_tocSession.data(); }
    const std::uint8_t* C0Toc() const { return m_tocC0.data(); }
    const std::uint8_t* TrackRecord() const { return m_trackInfo.data(); }
    std::int32_t TrackRecordStart() const;
    std::int32_t TrackRecordLength() const;
    std::uint8_t ReaderCddaCommand() const { return m_readerCdda; }
    std::uint8_t ReaderSecondNumber() const { return m_readerSecond; }
    std::uint32_t BlocksWritten() const { return m_blocksWritten; }
    std::int32_t NextWriteAddress() const { return m_nextWriteAddress; }

    // Longest time the track-writing pipeline waits without any progress before it gives up.
    static constexpr std::int64_t kPipelineStallMs = 900000;

protected:
    std::array<std::uint8_t, kTocAreaSize> m_tocStandard{};
    std::array<std::uint8_t, kTocAreaSize> m_tocSession{};
    std::array<std::uint8_t, kTocAreaSize> m_tocC0{};
    std::array<std::uint8_t, 19> m_trackInfo{};
    std::uint8_t m_readerCdda = 0;
    std::uint8_t m_readerSecond = 0;
    std::uint32_t m_blocksWritten = 0;
    std::uint32_t m_trackBlocks = 0;
    std::int32_t m_nextWriteAddress = 0;
    int m_flags = 0;
    ProgressCallback m_progress;
    std::uint32_t m_blockSize = 2048;
    std::int32_t m_startAddress = 0;
};

}  // namespace scsi
