// The reading side of a drive: an area of the disc as a stream, block size and speed quirks, TOC and audio.
#pragma once

#include "scsi/devices/ProfileFile.h"
#include "scsi/devices/ScsiCdDevice.h"

#include <functional>
#include <string>

namespace scsi {

class ScsiCDRom : public ScsiCdDevice {
public:
    explicit ScsiCDRom(ScsiManager* manager) : ScsiCdDevice(manager) {}
    ~ScsiCDRom() override = default;

    // The stream over the open area.
    bool Close() override;
    bool Rewind() override;
    bool SeekToEnd() override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    bool IsOpen() override;
    std::uint64_t GetSize() override;
    std::uint64_t GetFreeSpace() override { return 700000000; }
    // Starts the read of the next blocks of the area (see ReadDataBlock), for copies from this drive.
    std::uint8_t* ReadBlock(std::uint32_t length) override;

    bool Inquiry() override;
    bool SetSpeed(std::int16_t factor) override;
    bool CanReadCDDA() override { return m_cddaCommand != 0; }
    bool SetBlockSize(std::uint16_t size) override;
    bool ReadVolumeLabel(std::int32_t start, std::uint8_t* bridge, char* label, int labelSize) override;
    // out data: the data mode (1 for a data track in the standard form).
    bool GetTrackInfo(int track, std::int32_t* start, std::int32_t* length, std::uint8_t* audio,
                      std::uint8_t* dataMode) override;
    bool ReadRawToc(TrackList& list) override;
    std::int16_t ReadCDDA(std::int32_t address, std::uint16_t count, int unused) override;
    // Blocks of the disc: READ CAPACITY's last address + 1, 0 when it fails.
    std::int32_t GetCapacity() override;

    // The reader's own operations.
    virtual bool UseLongTocCommands() { return false; }
    virtual bool SaveProfile();
    virtual std::int16_t GetSpeedSetting() { return m_speed; }
    virtual std::int16_t GetCorrection() { return m_correction; }
    virtual std::uint8_t GetCDDACommand() { return m_cddaCommand; }
    virtual void SetCDDACommand(std::uint8_t command) { m_cddaCommand = command; }
    virtual std::int16_t GetAudioProblems() { return m_audioProblems; }
    virtual void SetAudioProblems(std::int16_t value) { m_audioProblems = value; }
    virtual void SetSpeedSetting(std::int16_t speed) { m_speed = speed; }
    virtual void SetCorrection(std::int16_t correction) { m_correction = correction; }
    virtual std::uint8_t GetUseDensity() { return m_useDensity; }
    virtual void SetUseDensity(std::uint8_t flag) { m_useDensity = flag; }
    virtual bool DetectCDDACommand(int track);
    virtual std::uint8_t GetSubchannelMode() { return m_subChannel; }
    // The page inside the transfer buffer (valid until the next command), or null.
    virtual std::uint8_t* SenseModePage(std::uint8_t pageCode);
    virtual bool GetBlockInfo(std::int16_t* blockLength, std::int16_t* headerKind, std::int16_t* discKind);
    virtual bool ReadToc(TrackList& list, const ProgressCallback& progress, bool analyseSessions);
    virtual bool PauseAudio();
    virtual bool SetVolume(std::uint8_t volume);
    virtual bool ReadCDDA(std::int32_t first, std::uint16_t count);
    virtual bool ReadData(void* destination, std::uint32_t byteCount);
    virtual bool ReadSectors10(std::int32_t first, std::uint16_t count, std::uint16_t blockSize);
    virtual std::uint8_t* ReadDataBlock(std::uint32_t byteCount);
    virtual bool DetectTocMode(const std::function<void(const std::string&)>& text, int a, std::int32_t expectedA,
                               int b, std::int32_t expectedB);
    // Always true; the pre-gap in blocks in front of the track starting at `start` (0 on any problem).
    bool MeasurePregap(std::int32_t start, std::int32_t* pregap);

    // Opens an area of the disc as the stream: a track of the last table of contents, or blocks.
    bool OpenArea(std::int16_t track, std::int32_t start, std::int32_t length, std::int32_t blockSize);
    bool OpenTrack(const TrackList& list, int index, std::int32_t blockSize);
    void SetStreamProgress(ProgressCallback progress) { m_progress = std::move(progress); }
    // Reads the drive's section of the quirk profile file into the fields.
    void LoadProfile();

    std::int32_t Position() const { return m_position; }
    std::uint8_t TocParameter() const { return m_tocParameter; }
    void SetTocParameter(std::uint8_t value) { m_tocParameter = value; }
    void SetSubchannelMode(std::uint8_t value) { m_subChannel = value; }
    std::int16_t TocPosition1() const { return m_tocPos1; }
    std::int16_t TocPosition2() const { return m_tocPos2; }
    std::int16_t TocValue1() const { return m_tocValue1; }
    std::int16_t TocValue2() const { return m_tocValue2; }
    std::int16_t BcdFlag() const { return m_bcd; }
    void SetTocSettings(std::int16_t pos1, std::int16_t value1, std::int16_t pos2, std::int16_t value2,
                        std::int16_t bcd);

private:
    bool SelectDensity(std::uint8_t density, std::uint32_t blockLength);
    std::int32_t FullTocAddress(const std::uint8_t* msf, bool bcd) const;

    std::int16_t m_track = 0;
    std::int32_t m_position = 0;
    std::int32_t m_areaStart = 0;
    std::int32_t m_blockSizeArea = 0;
    std::int32_t m_areaLength = 0;
    ProgressCallback m_progress;
    std::uint8_t m_tocParameter = 0;
    std::uint8_t m_subChannel = 0;
    std::uint8_t m_useDensity = 0;
    std::int16_t m_correction = 2;
    std::int16_t m_speed = 1;
    std::int16_t m_audioProblems = 0;
    std::int16_t m_tocPos1 = 0;
    std::int16_t m_tocPos2 = 0;
    std::int16_t m_tocValue1 = 0;
    std::int16_t m_tocValue2 = 0;
    std::int16_t m_bcd = 0;
};

// The quirk profile file of the readers: "MSG\CDROM.MSG".
ProfileFile ReaderProfileFile();

}  // namespace scsi
