// The recorder interface's base behaviour: configuration, speeds, TOC cache, track record, sector coding.
#include "scsi/devices/ScsiDevice.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/CdSector.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/devices/Registry.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace scsi {

std::int16_t SpeedFactorToCode(int factor) {
    if (factor == 0 || factor == 99)
        return 99;
    if (factor == 1)
        return 0;
    if (factor == 2)
        return 1;
    if (factor >= 6 && factor <= 80 && factor % 2 == 0)
        return static_cast<std::int16_t>(factor);
    if (factor == -1 || factor == 0xFFFF)
        return -1;
    return 2;
}

int SpeedCodeToFactor(int code) {
    if (code == 0 || code == 1)
        return 2;
    if (code == 2)
        return 4;
    if (code >= 8 && code <= 80 && code % 2 == 0)
        return code;
    if (code == 99)
        return 99;
    if (code == -1 || code == 0xFFFF)
        return -1;
    return 6;
}

void RemoveBlanks(char* text) {
    if (!text)
        return;
    char* to = text;
    for (const char* from = text; *from; ++from)
        if (*from != ' ')
            *to++ = *from;
    *to = 0;
}

std::string RemoveBlanks(const std::string& text) {
    std::string result;
    for (char c : text)
        if (c != ' ')
            result += c;
    return result;
}

bool ScsiDevice::IsAddressFirstDriver(std::int16_t number) {
    return number == 11 || number == 12 || number == 17 || number == 30 || number == 34;
}

std::int32_t ScsiDevice::TrackRecordStart() const {
    return static_cast<std::int32_t>(ReadBE32(m_trackInfo.data() + 2));
}

std::int32_t ScsiDevice::TrackRecordLength() const {
    return static_cast<std::int32_t>(ReadBE32(m_trackInfo.data() + 6));
}

bool ScsiDevice::Inquiry() {
    if (!ScsiBaseDevice::Inquiry())
        return false;
    std::string key = RemoveBlanks(VendorProduct());
    ProfileFile file = MessageFile();
    std::string value = ProfileRead(file, "READER", key.c_str()).substr(0, 51);
    if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0]))) {
        value = "0;0";
        ProfileWriteText(file, "READER", key.c_str(), value.c_str());
    }
    m_readerCdda = static_cast<std::uint8_t>(std::atoi(value.c_str()));
    std::size_t semicolon = value.find(';');
    m_readerSecond =
        static_cast<std::uint8_t>(semicolon == std::string::npos ? 0 : std::atoi(value.c_str() + semicolon + 1));
    return true;
}

std::vector<int> ScsiDevice::GetSpeedList() {
    std::uint8_t cdb[6] = {0x12, 0, 0, 0, kInquirySize, 0};
    if (Exec(6, cdb, kInquirySize, direction::In) != 0)
        return {};
    const char* text = reinterpret_cast<const char*>(TransferBuffer() + 8);
    std::string vendorProduct(text, strnlen(text, 24));
    while (!vendorProduct.empty() && vendorProduct.back() == ' ')
        vendorProduct.pop_back();
    IRegistry* registry = GetRegistry();
    std::string key = DriverKeyOf(vendorProduct);
    if (!registry || !registry->HasKey(RegistryRoot::LocalMachine, key))
        return {};
    std::optional<std::string> value = registry->ReadText(RegistryRoot::LocalMachine, key, "WriteSpeed");
    if (!value)
        return {};
    int most = std::atoi(value->substr(0, 128).c_str());
    if (most == 0)
        return {};
    bool listed = most == 1 || most == 2 || most == 4 || (most >= 8 && most <= 80 && most % 2 == 0);
    if (!listed)
        return {1, 2, 4, 6};
    std::vector<int> speeds;
    for (int factor : {1, 2, 4})
        if (factor <= most)
            speeds.push_back(factor);
    for (int factor = 6; factor <= most; factor += 2)
        speeds.push_back(factor);
    return speeds;
}

bool ScsiDevice::SetSpeed(std::int16_t factor) {
    if (factor == -1)
        return true;
    WriteConfig config;
    if (GetConfig(0, &config) != 0)
        return false;
    config.speedCode = factor == 1 ? 0 : factor == 2 ? 1 : factor == 6 ? 6 : 2;
    return SetConfig(config, 0) == 0;
}

int ScsiDevice::GetLastTrack() {
    ReadTocFormat(0, 0);
    return m_tocStandard[3];
}

std::int16_t ScsiDevice::ReadSectors(std::int32_t address, std::uint16_t count, std::uint16_t blockSize) {
    if (blockSize != 2324)
        return ScsiCdDevice::ReadSectors(address, count, blockSize);
    std::int16_t status = ScsiCdDevice::ReadSectors(address, count, 2336);
    if (status == 0) {
        std::uint8_t* data = TransferBuffer();
        for (std::uint32_t i = 0; i < count; ++i)
            std::memmove(data + i * 2324, data + i * 2336 + 8, 2324);
    }
    return status;
}

std::int16_t ScsiDevice::ReadCDDA(std::int32_t address, std::uint16_t count, int) {
    if (m_readerCdda == 0) {
        m_text = "Read CDDA not supported";
        return 0;
    }
    std::uint32_t bytes = static_cast<std::uint32_t>(count) * 2352;
    auto a = static_cast<std::uint32_t>(address);
    switch (m_readerCdda) {
    case 0x08: {
        std::uint8_t cdb[6] = {0x08};
        WriteBE24(cdb + 1, a);
        cdb[4] = static_cast<std::uint8_t>(count);
        Exec(6, cdb, bytes, direction::In);
        break;
    }
    case 0x28: {
        std::int16_t status = ReadSectors(address, count, 2352);
        if (status != 0 && SenseKey() != 0x01)
            return status;
        SwapSampleBytes(bytes);
        break;
    }
    case 0xD4: {
        std::uint8_t cdb[10] = {0xD4};
        WriteBE24(cdb + 2, a);
        cdb[9] = static_cast<std::uint8_t>(count);
        Exec(10, cdb, bytes, direction::In);
        break;
    }
    default: {
        std::uint8_t cdb[12] = {0xD8};
        WriteBE32(cdb + 2, a);
        WriteBE32(cdb + 6, count);
        TracePrintf("ReadCDDA( 0xD8, %li, %li )", static_cast<long>(address), static_cast<long>(count));
        Exec(12, cdb, bytes, direction::In);
        break;
    }
    }
    return ForgiveRecovered();
}

std::int32_t ScsiDevice::GetFreeBlocks() {
    std::int32_t first = FirstWriteAdress(0, 0, 0, 0);
    if (first < 0 || first > 333000)
        return 0;
    return 333000 - first;
}

bool ScsiDevice::PlayAudio(std::int32_t address, std::uint16_t length) {
    std::uint8_t cdb[10] = {0x45};
    WriteBE32(cdb + 2, static_cast<std::uint32_t>(address));
    WriteBE16(cdb + 7, length);
    return Exec(10, cdb, 0, direction::None) == 0;
}

bool ScsiDevice::PauseAudio() {
    std::uint8_t cdb[10] = {0x4B};
    return Exec(10, cdb, 0, direction::None) == 0;
}

bool ScsiDevice::MeasurePregap(std::int32_t trackStart, std::int32_t* pregap) {
    TracePrintf("readsubchannel: pos=%ld\n", static_cast<long>(trackStart));
    if (trackStart == 0) {
        *pregap = 150;
        return true;
    }
    if (!PlayAudio(ClampToInt32(static_cast<std::int64_t>(trackStart) - 250), 300)) {
        *pregap = 0;
        return true;
    }
    *pregap = 0;
    for (int poll = 0; poll < 2000; ++poll) {
        std::uint8_t cdb[10] = {0x42, 0, 0x40, 0x01, 0, 0, 0, 0, 48, 0};
        if (Exec(10, cdb, 48, direction::In) != 0)
            break;
        const std::uint8_t* answer = TransferBuffer();
        std::int32_t position = static_cast<std::int32_t>(ReadBE32(answer + 8));
        if (position >= trackStart)
            break;
        if (answer[7] == 0) {
            *pregap = ClampToInt32(static_cast<std::int64_t>(trackStart) - position + 1);
            break;
        }
        SleepSeconds(1);
    }
    PauseAudio();
    return true;
}

std::int16_t ScsiDevice::GetConfig(int, WriteConfig* config) {
    std::uint8_t cdb[6] = {0x1A, 0, 0x01, 0, 0xFF, 0};
    if (Exec(6, cdb, 255, direction::In) != 0) {
        if (SenseKey() != 0x06)
            return m_status;
        m_status = 0;
    }
    const std::uint8_t* answer = TransferBuffer();
    *config = WriteConfig{};
    config->speedCode = -1;
    config->testWrite = 0;
    config->blockSize = static_cast<std::uint16_t>(ReadBE24(answer + 9));
    config->formatFlag = 0;
    std::uint8_t medium = answer[1];
    config->mediumBit7 = (medium >> 7) & 1;
    config->trackFlagA = (medium >> 2) & 1;
    config->mediumNotBit5 = (medium & 0x20) ? 0 : 1;
    config->mediumBit6 = (medium >> 6) & 1;
    int form = medium & 0x03;
    config->sectorForm = static_cast<std::int16_t>(form >= 2 ? form - 4 : form);
    config->pauseSeconds = 2;
    return m_status;
}

std::int16_t ScsiDevice::SetConfig(const WriteConfig& config, int) {
    WriteConfig scratch;
    if (GetConfig(0, &scratch) != 0)
        return m_status;
    return SelectBlockDescriptor(0x00, config.blockSize);
}

bool ScsiDevice::EraseDisc() {
    SetNotSupportedMessage();
    return false;
}

bool ScsiDevice::EraseQuick() {
    SetNotSupportedMessage();
    return false;
}

bool ScsiDevice::EraseTrack() {
    SetNotSupportedMessage();
    return false;
}

std::int16_t ScsiDevice::ReadTocFormat(std::uint16_t format, int number) {
    // A C0h answer goes to its own area, but it is the standard area that is cleared for it.
    std::uint8_t* area = nullptr;
    if (format == 0 || format == 0xC0)
        area = m_tocStandard.data();
    if (format == 0x40)
        area = m_tocSession.data();
    if (area) {
        std::memset(area, 0, kTocAreaSize);
        if (format == 0x40) {
            area[3] = 1;
            area[4] = 1;
        }
    }
    std::uint8_t* buffer = TransferBuffer();
    if (buffer)
        std::memset(buffer, 0, kTocAreaSize);
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(number)};
    WriteBE16(cdb + 7, kTocAreaSize);
    cdb[9] = static_cast<std::uint8_t>(format & 0xFF);
    if (Exec(10, cdb, kTocAreaSize, direction::In) == 0) {
        if (format == 0)
            std::memcpy(m_tocStandard.data(), buffer, kTocAreaSize);
        else if (format == 0xC0)
            std::memcpy(m_tocC0.data(), buffer, kTocAreaSize);
        else if (format == 0x40) {
            std::memcpy(m_tocSession.data(), buffer, kTocAreaSize);
            static const std::int16_t rebuilt[] = {30, 11, 17, 12, 999, 5, 13, 34};
            if (std::find(std::begin(rebuilt), std::end(rebuilt), m_driverNumber) != std::end(rebuilt)) {
                std::uint8_t last = buffer[3];
                std::uint8_t firstTrack = buffer[6];
                std::uint8_t address[4];
                std::memcpy(address, buffer + 8, 4);
                std::memset(m_tocSession.data() + 4, 0, kTocAreaSize - 4);
                // As many of the 100 descriptors as the area holds (99).
                for (int k = 1; k <= 100 && 4 + 8 * k <= static_cast<int>(kTocAreaSize); ++k) {
                    std::uint8_t* descriptor = m_tocSession.data() + 4 + 8 * (k - 1);
                    descriptor[0] = static_cast<std::uint8_t>(k);
                    if (k == last) {
                        descriptor[2] = firstTrack;
                        std::memcpy(descriptor + 4, address, 4);
                    }
                }
                m_tocSession[2] = last;
                m_tocSession[3] = static_cast<std::uint8_t>(last + 1);
            }
        }
    }
    m_status = 0;
    return 0;
}

std::int16_t ScsiDevice::SelectTrack(int track) {
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(track)};
    WriteBE16(cdb + 7, kTocAllocation);
    if (Exec(10, cdb, kTocAllocation, direction::In) != 0) {
        if (SenseKey() == 0x08) {
            m_trackInfo.fill(0);
            return 0;
        }
        return m_status;
    }
    const std::uint8_t* answer = TransferBuffer();
    std::uint32_t end = std::min<std::uint32_t>(ReadBE16(answer) + 2, kTocAllocation);
    // The descriptor is looked up by its track number, whichever track the drive's answer starts with.
    for (std::uint32_t at = 4; at + 16 <= end; at += 8) {
        if (answer[at + 2] != track)
            continue;
        m_trackInfo[1] = answer[3];
        std::memcpy(m_trackInfo.data() + 2, answer + at + 4, 4);
        std::uint32_t start = ReadBE32(answer + at + 4);
        WriteBE32(m_trackInfo.data() + 6, ReadBE32(answer + at + 12) - start);
        std::uint8_t control = answer[at + 1];
        m_trackInfo[10] = static_cast<std::uint8_t>((control & ~0x04) | (m_trackInfo[10] & 0x04));
        m_trackInfo[11] = static_cast<std::uint8_t>((m_trackInfo[11] & 0xF0) | ((control & 0x04) ? 3 : 15));
        std::memset(m_trackInfo.data() + 12, 0, 7);
        return m_status;
    }
    m_text = FormatText("Track %d is not in the table of contents", track);
    m_status = -1;
    return m_status;
}

std::int32_t ScsiDevice::FirstWriteAdress(int, int, std::int32_t, int) {
    if (SelectTrack(1) != 0)
        return SenseKey() == 0x08 ? -150 : -1;
    if (SelectTrack(m_trackInfo[1]) != 0)
        return -1;
    if (m_trackInfo[1] == 0)
        return -150;
    return ClampToInt32(static_cast<std::int64_t>(TrackRecordStart()) + TrackRecordLength() + 11250);
}

std::int16_t ScsiDevice::WriteTrack(std::uint8_t modeBits, int mode, int, int firstValue, int secondValue,
                                    std::uint16_t, std::int32_t, int, int) {
    if (m_driverNumber != 999) {
        SetErrorMessage("ERR_CW_NOT_SUPPORTED");
        m_status = -1;
        return -1;
    }
    std::uint8_t cdb[10] = {0xE6};
    cdb[6] = static_cast<std::uint8_t>(modeBits | (mode == 3 ? 2 : mode) | secondValue);
    cdb[9] = static_cast<std::uint8_t>(firstValue);
    return Exec(10, cdb, 0, direction::Out);
}

std::int16_t ScsiDevice::Write_1(std::int32_t address, std::uint16_t blockCount, int, std::uint16_t blockSize) {
    if (m_driverNumber != 16) {
        SetErrorMessage("ERR_CW_NOT_SUPPORTED");
        m_status = -1;
        return -1;
    }
    std::uint8_t cdb[10] = {0x2A};
    WriteBE32(cdb + 2, static_cast<std::uint32_t>(address));
    WriteBE16(cdb + 7, blockCount);
    return ExecRetry(10, cdb, static_cast<std::uint32_t>(blockCount) * blockSize, direction::Out);
}

std::int16_t ScsiDevice::FlushCache(int, int, int, std::int32_t, int, int) {
    SetErrorMessage("ERR_CW_NOT_SUPPORTED");
    m_status = -1;
    return -1;
}

std::int16_t ScsiDevice::Fixation(int, int, int, int) {
    SetErrorMessage("ERR_CW_NOT_SUPPORTED");
    m_status = -1;
    return -1;
}

std::int16_t ScsiDevice::PrepareDAO(TrackList&, int) {
    m_text = "DAO not supported";
    return 0;
}

std::int16_t ScsiDevice::EndDAO(TrackList&) {
    m_text = "DAO not supported";
    return 0;
}

void ScsiDevice::EncodeSector(const TrackEntry& entry, std::int32_t address, std::uint8_t* sector) {
    if (entry.kind == trackkind::Audio)
        return;
    std::uint8_t mode = entry.kind == 1 ? 1 : (entry.kind == 2 || entry.kind == 3) ? 2 : 0;
    BuildSectorHeader(sector, address, mode);
    if (entry.kind == 1) {
        EncodeMode1(sector);
    } else if (entry.kind == 3) {
        if (sector[18] & 0x20)
            EncodeMode2Form2(sector);
        else
            EncodeMode2Form1(sector);
    }
    ScrambleSector(sector);
}

}  // namespace scsi
