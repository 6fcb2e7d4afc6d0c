// A CD drive: tables of contents, sessions, volume label, sector and audio reads, speed, block size and tray.
#pragma once

#include "scsi/devices/ScsiBaseDevice.h"
#include "scsi/devices/TrackList.h"

#include <functional>
#include <vector>

namespace scsi {

using ProgressCallback = std::function<void(int percent)>;

class ScsiCdDevice : public ScsiBaseDevice {
public:
    static constexpr std::uint32_t kTocAllocation = 796;

    explicit ScsiCdDevice(ScsiManager* manager) : ScsiBaseDevice(manager) {}

    // Speed factors the drive offers.
    virtual std::vector<int> GetSpeedList();
    virtual std::int16_t GetSpeedCode();
    virtual bool SetSpeed(std::int16_t factor);
    virtual bool IsWriter();
    virtual bool CanReadCDDA();
    virtual bool IsReady();
    virtual bool SetBlockSize(std::uint16_t size);
    virtual int GetLastTrack();
    virtual int GetSessionCount();
    virtual bool ReadVolumeLabel(std::int32_t start, std::uint8_t* bridge, char* label, int labelSize);
    virtual bool ReadTrackList(TrackList& list, const ProgressCallback& progress);
    virtual bool GetTrackInfo(int track, std::int32_t* start, std::int32_t* length, std::uint8_t* audio,
                              std::uint8_t* data);
    virtual bool ReadRawToc(TrackList& list);
    virtual std::int16_t ReadSectors(std::int32_t address, std::uint16_t count, std::uint16_t blockSize);
    virtual std::int16_t ReadCDDA(std::int32_t address, std::uint16_t count, int unused);
    virtual std::int32_t GetFreeBlocks();
    virtual std::int32_t GetCapacity();
    // Answers the track number and the start address of the last session.
    virtual int GetLastSessionStart(std::int32_t* address);
    virtual bool HasTray();
    virtual bool AllowMediumRemoval(bool allow);
    virtual std::int16_t Eject();
    virtual std::int16_t LoadTray();
    virtual void ProbeTrayLoad();

    void SetAbort(bool abort) { m_abort = abort ? 1 : 0; }
    bool IsAborted() const { return m_abort != 0; }
    std::uint8_t GetCddaCommandByte() const { return m_cddaCommand; }
    std::uint8_t GetByteSwapFlag() const { return m_byteSwap; }
    void SetByteSwapFlag(std::uint8_t flag) { m_byteSwap = flag; }

protected:
    // True when the vendor part of the inquiry data begins with "TOSHIBA".
    bool IsToshiba() const;
    // The density code that SetBlockSize falls back to.
    std::uint8_t DensityFor(std::uint16_t size) const;
    // MODE SELECT(6) of a 12-byte list with one block descriptor.
    std::int16_t SelectBlockDescriptor(std::uint8_t density, std::uint32_t blockLength);
    // A status that failed with a recovered error counts as success.
    std::int16_t ForgiveRecovered();
    void SwapSampleBytes(std::uint32_t bytes);

    std::uint8_t m_abort = 0;
    std::uint8_t m_cddaCommand = 0;
    std::uint8_t m_byteSwap = 0;
};

}  // namespace scsi
