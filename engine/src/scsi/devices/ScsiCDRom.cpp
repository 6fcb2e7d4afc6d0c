// The reader: the stream over an area of the disc, quirk profile, block size, density, speed and volume.
#include "scsi/devices/ScsiCDRom.h"

#include "scsi/devices/ByteOrder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace scsi {

ProfileFile ReaderProfileFile() { return ProfilePath("MSG\\CDROM", ".MSG"); }

bool ScsiCDRom::OpenArea(std::int16_t track, std::int32_t start, std::int32_t length, std::int32_t blockSize) {
    if (track == 0 || length < 0 || blockSize <= 0)
        return false;
    m_track = track;
    m_areaStart = start;
    m_position = start;
    m_areaLength = length;
    m_blockSizeArea = blockSize;
    return true;
}

bool ScsiCDRom::OpenTrack(const TrackList& list, int index, std::int32_t blockSize) {
    if (index < 0 || index >= list.count)
        return false;
    const TrackEntry& entry = list.Entry(index);
    return OpenArea(entry.number, MsfToLba(entry.start), MsfToFrames(entry.length), blockSize);
}

bool ScsiCDRom::Close() {
    m_track = 0;
    m_position = 0;
    m_areaStart = 0;
    m_blockSizeArea = 0;
    m_areaLength = 0;
    return true;
}

bool ScsiCDRom::Rewind() {
    m_position = m_areaStart;
    return IsOpen();
}

bool ScsiCDRom::SeekToEnd() {
    if (!IsOpen())
        return false;
    std::int32_t start = 0, length = 0;
    std::uint8_t audio = 0, mode = 0;
    if (!GetTrackInfo(m_track, &start, &length, &audio, &mode))
        return false;
    m_position = start + length + 1;
    return true;
}

bool ScsiCDRom::Seek(std::int64_t offset, int origin) {
    if (m_blockSizeArea <= 0 || offset % m_blockSizeArea != 0)
        return false;
    auto blocks = static_cast<std::int32_t>(offset / m_blockSizeArea);
    if (origin == 0)
        m_position = m_areaStart + blocks;
    else if (origin == 2)
        m_position = m_areaStart + m_areaLength - blocks;
    else
        m_position += blocks;
    if (m_position < m_areaStart)
        return false;
    return m_position <= m_areaStart + m_areaLength;
}

std::int64_t ScsiCDRom::Tell() {
    return static_cast<std::int64_t>(m_position - m_areaStart) * m_blockSizeArea;
}

bool ScsiCDRom::IsOpen() { return m_track != 0; }

std::uint64_t ScsiCDRom::GetSize() {
    return static_cast<std::uint64_t>(std::max(m_areaLength, 0)) * static_cast<std::uint64_t>(std::max(m_blockSizeArea, 0));
}

bool ScsiCDRom::Inquiry() {
    if (!ScsiCdDevice::Inquiry())
        return false;
    LoadProfile();
    if (m_cddaCommand == 0)
        m_audioProblems = 2;
    return true;
}

void ScsiCDRom::LoadProfile() {
    ProfileFile file = ReaderProfileFile();
    std::string section(reinterpret_cast<const char*>(GetInquiryData() + 8), 24);
    section.resize(strnlen(section.c_str(), 24));
    auto number = [&](const char* key, long fallback) {
        std::string value = ProfileRead(file, section.c_str(), key);
        if (value.empty())
            return fallback;
        char* end = nullptr;
        long parsed = std::strtol(value.c_str(), &end, 10);
        return end == value.c_str() ? fallback : parsed;
    };
    m_tocParameter = static_cast<std::uint8_t>(number("TOCPARM", m_tocParameter));
    m_bcd = static_cast<std::int16_t>(number("TOCBCD", m_bcd));
    m_cddaCommand = static_cast<std::uint8_t>(number("CDDA", m_cddaCommand));
    m_subChannel = static_cast<std::uint8_t>(number("SUBCHANNEL", m_subChannel));
    m_useDensity = static_cast<std::uint8_t>(number("USEDENSITY", m_useDensity));
    m_byteSwap = static_cast<std::uint8_t>(number("TOGGLE", m_byteSwap));
    m_speed = static_cast<std::int16_t>(number("SPEED", m_speed));
    m_correction = static_cast<std::int16_t>(number("CORRECTION", m_correction));
    m_audioProblems = static_cast<std::int16_t>(number("AUDIOPROBLEMS", m_audioProblems));
    m_tocPos1 = static_cast<std::int16_t>(number("TOCPOS1", m_tocPos1));
    m_tocValue1 = static_cast<std::int16_t>(number("TOCVALUE1", m_tocValue1));
    m_tocPos2 = static_cast<std::int16_t>(number("TOCPOS2", m_tocPos2));
    m_tocValue2 = static_cast<std::int16_t>(number("TOCVALUE2", m_tocValue2));
}

bool ScsiCDRom::SaveProfile() {
    ProfileFile file = ReaderProfileFile();
    InquiryData()[32] = 0;
    std::string section(reinterpret_cast<const char*>(GetInquiryData() + 8), 24);
    section.resize(strnlen(section.c_str(), 24));
    if (m_cddaCommand == 0)
        m_audioProblems = 2;
    if (m_audioProblems == 2 && m_cddaCommand != 0)
        m_audioProblems = 1;
    const std::pair<const char*, long> entries[] = {
        {"TOCPARM", m_tocParameter}, {"TOCBCD", m_bcd},           {"CDDA", m_cddaCommand},
        {"SUBCHANNEL", m_subChannel}, {"USEDENSITY", m_useDensity}, {"TOGGLE", m_byteSwap},
        {"SPEED", m_speed},           {"CORRECTION", m_correction}, {"AUDIOPROBLEMS", m_audioProblems},
        {"TOCPOS1", m_tocPos1},       {"TOCVALUE1", m_tocValue1},  {"TOCPOS2", m_tocPos2},
        {"TOCVALUE2", m_tocValue2},
    };
    ProfileWriteText(file, section.c_str(), "TYPE", "SCSI");
    for (const auto& [key, value] : entries)
        ProfileWriteText(file, section.c_str(), key, std::to_string(value).c_str());
    return true;
}

void ScsiCDRom::SetTocSettings(std::int16_t pos1, std::int16_t value1, std::int16_t pos2, std::int16_t value2,
                               std::int16_t bcd) {
    m_tocPos1 = pos1;
    m_tocValue1 = value1;
    m_tocPos2 = pos2;
    m_tocValue2 = value2;
    m_bcd = bcd;
}

std::uint8_t* ScsiCDRom::SenseModePage(std::uint8_t pageCode) {
    std::uint8_t cdb[6] = {0x1A, 0x00, 0x3F, 0x00, 0xFF, 0x00};
    if (Exec(6, cdb, 255, direction::In) != 0) {
        if (SenseKey() != 0x06)
            return nullptr;
        m_status = 0;
    }
    std::uint8_t* reply = TransferBuffer();
    // Only the 255 bytes that came back are walked.
    constexpr std::uint32_t kEnd = 255;
    for (std::uint32_t from : {8u, 12u}) {
        std::uint32_t at = from;
        while (at + 1 < kEnd && reply[at] != 0) {
            if (reply[at] == pageCode)
                return reply + at;
            at += 2u + reply[at + 1];
        }
    }
    return nullptr;
}

bool ScsiCDRom::GetBlockInfo(std::int16_t* blockLength, std::int16_t* headerKind, std::int16_t* discKind) {
    std::uint8_t cdb[6] = {0x1A, 0x00, 0x00, 0x00, 0x14, 0x00};
    if (Exec(6, cdb, 255, direction::In) != 0) {
        cdb[2] = 0x01;
        if (Exec(6, cdb, 255, direction::In) != 0)
            return false;
    }
    const std::uint8_t* reply = TransferBuffer();
    if (blockLength)
        *blockLength = static_cast<std::int16_t>(ReadBE24(reply + 9));
    if (headerKind)
        *headerKind = (reply[1] & 0x20) ? 8 : 12;
    if (discKind) {
        static const std::int16_t kinds[4] = {0, 1, 3, 4};
        *discKind = kinds[reply[1] & 0x03];
    }
    return true;
}

bool ScsiCDRom::SelectDensity(std::uint8_t density, std::uint32_t blockLength) {
    std::uint8_t* list = TransferBuffer();
    if (list) {
        std::memset(list, 0, 12);
        list[3] = 8;
        list[4] = density;
        WriteBE24(list + 9, blockLength);
    }
    std::uint8_t cdb[6] = {0x15, 0x00, 0x00, 0x00, 0x0C, 0x00};
    return Exec(6, cdb, 12, direction::Out) == 0;
}

bool ScsiCDRom::SetBlockSize(std::uint16_t size) {
    if (!GetBlockInfo(nullptr, nullptr, nullptr))
        return false;
    if (m_useDensity == 0 && SelectDensity(0x00, size))
        return true;
    bool toshiba = IsToshiba();
    std::uint8_t density = 0x00;
    switch (size) {
    case 2048:
        density = toshiba ? 0x83 : 0x01;
        break;
    case 2336:
        density = 0xC1;
        break;
    case 2324:
        density = 0x82;
        break;
    case 2352:
        density = toshiba ? 0x82 : 0x04;
        break;
    default:
        break;
    }
    return SelectDensity(density, size);
}

bool ScsiCDRom::SetSpeed(std::int16_t factor) {
    if (factor == -1 || factor == 0)
        return true;
    if (ScsiCdDevice::SetSpeed(factor))
        return true;
    std::uint8_t* buffer = TransferBuffer();
    if (std::uint8_t* page = SenseModePage(0x20)) {
        std::uint8_t bytes[4];
        std::memcpy(bytes, page, 4);
        std::uint8_t lengthByte = bytes[1];
        bytes[2] = factor == 1 ? (lengthByte == 1 ? 0 : 1) : factor == 2 ? 2 : (lengthByte == 1 ? 1 : 4);
        std::uint8_t descriptor[8];
        std::memcpy(descriptor, buffer + 4, 8);
        std::memset(buffer, 0, 16);
        buffer[3] = 8;
        std::memcpy(buffer + 4, descriptor, 8);
        std::memcpy(buffer + 12, bytes, 4);
        std::uint8_t n = lengthByte == 2 ? 16 : 15;
        std::uint8_t cdb[6] = {0x15, 0x10, 0, 0, n, 0};
        if (Exec(6, cdb, n, direction::Out) == 0)
            return true;
    }
    if (std::uint8_t* page = SenseModePage(0x23)) {
        std::uint8_t bytes[8];
        std::memcpy(bytes, page, 8);
        std::uint8_t value = factor == 1 ? 1 : factor == 2 ? 2 : 4;
        bytes[2] = value;
        bytes[4] = value;
        std::uint8_t descriptor[8];
        std::memcpy(descriptor, buffer + 4, 8);
        std::memset(buffer, 0, 20);
        buffer[3] = 8;
        std::memcpy(buffer + 4, descriptor, 8);
        std::memcpy(buffer + 12, bytes, 8);
        std::uint8_t cdb[6] = {0x15, 0x10, 0, 0, 20, 0};
        if (Exec(6, cdb, 20, direction::Out) == 0)
            return true;
    }
    std::uint8_t* page = SenseModePage(0x31);
    if (!page)
        return false;
    std::uint8_t bytes[4];
    std::memcpy(bytes, page, 4);
    if (factor == 1)
        bytes[3] = 4;
    else
        bytes[2] = factor == 2 ? 5 : 6;
    std::uint8_t descriptor[8];
    std::memcpy(descriptor, buffer + 4, 8);
    std::memset(buffer, 0, 16);
    buffer[3] = 4;
    std::memcpy(buffer + 4, descriptor, 8);
    std::memcpy(buffer + 12, bytes, 4);
    std::uint8_t cdb[6] = {0x15, 0x10, 0, 0, 16, 0};
    return Exec(6, cdb, 16, direction::Out) == 0;
}

bool ScsiCDRom::SetVolume(std::uint8_t volume) {
    std::uint8_t* list = TransferBuffer();
    if (list) {
        const std::uint8_t page[20] = {0, 0, 0, 0, 0x0E, 0x0E, 0x04, 0, 0, 0, 0, 0, 1, volume, 2, volume, 0, 0, 0, 0};
        std::memcpy(list, page, sizeof page);
    }
    std::uint8_t cdb[6] = {0x15, 0x10, 0x00, 0x00, 0x14, 0x00};
    return Exec(6, cdb, 20, direction::Out) == 0;
}

bool ScsiCDRom::PauseAudio() {
    std::uint8_t cdb[10] = {0x4B};
    return Exec(10, cdb, 0, direction::None) == 0;
}

bool ScsiCDRom::ReadVolumeLabel(std::int32_t start, std::uint8_t* bridge, char* label, int labelSize) {
    if (!SetBlockSize(2048))
        return false;
    for (int i = 0; i < 40; ++i) {
        if (!ReadSectors10(start + 16 + i, 1, 2048))
            return false;
        const std::uint8_t* block = TransferBuffer();
        if (block[0] != 0x01 && block[0] != 0x10)
            continue;
        if (bridge && std::memcmp(block + 8, "CD-RTOS CD-BRIDGE", 17) == 0)
            *bridge = 1;
        if (label && labelSize > 0) {
            int most = std::min(labelSize, 32) - 1;
            std::memcpy(label, block + 40, static_cast<std::size_t>(most));
            label[most] = 0;
        }
        return true;
    }
    return false;
}

bool ScsiCDRom::ReadSectors10(std::int32_t first, std::uint16_t count, std::uint16_t blockSize) {
    std::uint8_t cdb[10] = {0x28, 0x00};
    WriteBE32(cdb + 2, static_cast<std::uint32_t>(first));
    WriteBE16(cdb + 7, count);
    Exec(10, cdb, static_cast<std::uint32_t>(count) * blockSize, direction::In);
    return ForgiveRecovered() == 0;
}

bool ScsiCDRom::ReadData(void* destination, std::uint32_t byteCount) {
    if (!IsOpen() || m_blockSizeArea <= 0 || byteCount % static_cast<std::uint32_t>(m_blockSizeArea) != 0)
        return false;
    std::int32_t blocks = static_cast<std::int32_t>(byteCount / static_cast<std::uint32_t>(m_blockSizeArea));
    // A read that would run past the end of the area fails instead of delivering zeros as data.
    if (m_position < m_areaStart || m_position - m_areaStart + blocks > m_areaLength) {
        m_text = "Read beyond the end of the area";
        return false;
    }
    if (byteCount > TransferBufferSize())
        return false;
    if (!ReadSectors10(m_position, static_cast<std::uint16_t>(blocks), static_cast<std::uint16_t>(m_blockSizeArea)))
        return false;
    std::memcpy(destination, TransferBuffer(), byteCount);
    m_position += blocks;
    if (m_areaLength != 0 && m_progress)
        m_progress(static_cast<int>(static_cast<double>(m_position - m_areaStart) / m_areaLength * 100.0));
    return true;
}

std::uint8_t* ScsiCDRom::ReadDataBlock(std::uint32_t byteCount) {
    if (!IsOpen() || m_blockSizeArea <= 0 || byteCount % static_cast<std::uint32_t>(m_blockSizeArea) != 0 ||
        byteCount > TransferBufferSize())
        return nullptr;
    std::int32_t blocks = static_cast<std::int32_t>(byteCount / static_cast<std::uint32_t>(m_blockSizeArea));
    if (m_position < m_areaStart || m_position - m_areaStart + blocks > m_areaLength) {
        m_text = "Read beyond the end of the area";
        return nullptr;
    }
    SetAsync();
    if (!ReadSectors10(m_position, static_cast<std::uint16_t>(blocks), static_cast<std::uint16_t>(m_blockSizeArea)))
        return nullptr;
    m_position += blocks;
    if (m_areaLength != 0 && m_progress)
        m_progress(static_cast<int>(static_cast<double>(m_position - m_areaStart) / m_areaLength * 100.0));
    return TransferBuffer();
}

std::uint8_t* ScsiCDRom::ReadBlock(std::uint32_t length) { return ReadDataBlock(length); }

std::int32_t ScsiCDRom::GetCapacity() {
    std::uint8_t cdb[10] = {0x25};
    if (Exec(10, cdb, 8, direction::In) != 0)
        return 0;
    return static_cast<std::int32_t>(ReadBE32(TransferBuffer())) + 1;
}

std::int16_t ScsiCDRom::ReadCDDA(std::int32_t address, std::uint16_t count, int) {
    return ReadCDDA(address, count) ? 0 : -1;
}

}  // namespace scsi
