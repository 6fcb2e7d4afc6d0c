// The CD device's operations: READ TOC forms, volume label, track list, sector and audio reads, tray.
#include "scsi/devices/ScsiCdDevice.h"

#include "scsi/devices/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace scsi {

bool ScsiCdDevice::IsToshiba() const {
    return std::memcmp(GetInquiryData() + 8, "TOSHIBA", 7) == 0;
}

std::uint8_t ScsiCdDevice::DensityFor(std::uint16_t size) const {
    bool toshiba = IsToshiba();
    switch (size) {
    case 2352:
        return toshiba ? 0x82 : 0x04;
    case 2336:
        return toshiba ? 0x83 : 0xC1;
    case 2048:
        return toshiba ? 0x83 : 0x01;
    case 2324:
        return 0x82;
    default:
        return 0x00;
    }
}

std::int16_t ScsiCdDevice::SelectBlockDescriptor(std::uint8_t density, std::uint32_t blockLength) {
    std::uint8_t cdb[6] = {0x15, 0x10, 0, 0, 12, 0};
    // Without a transfer buffer Exec refuses the command.
    if (std::uint8_t* list = TransferBuffer()) {
        std::memset(list, 0, 12);
        list[3] = 8;
        list[4] = density;
        WriteBE24(list + 9, blockLength);
    }
    return Exec(6, cdb, 12, direction::Out);
}

std::int16_t ScsiCdDevice::ForgiveRecovered() {
    if (m_status != 0 && SenseKey() == 0x01)
        m_status = 0;
    return m_status;
}

void ScsiCdDevice::SwapSampleBytes(std::uint32_t bytes) {
    std::uint8_t* data = TransferBuffer();
    if (!data)
        return;
    bytes = std::min(bytes, TransferBufferSize()) & ~1u;
    for (std::uint32_t i = 0; i < bytes; i += 2)
        std::swap(data[i], data[i + 1]);
}

std::vector<int> ScsiCdDevice::GetSpeedList() { return {1}; }

std::int16_t ScsiCdDevice::GetSpeedCode() { return 0; }

bool ScsiCdDevice::SetSpeed(std::int16_t factor) {
    if (factor == -1)
        return true;
    std::uint8_t cdb[12] = {0xBB};
    if (factor == 99) {
        std::memset(cdb + 2, 0xFF, 4);
    } else {
        std::uint32_t kbs = static_cast<std::uint32_t>(factor) * 177;
        WriteBE16(cdb + 2, kbs);
        WriteBE16(cdb + 4, kbs);
    }
    return Exec(12, cdb, 0, direction::None) == 0;
}

bool ScsiCdDevice::IsWriter() { return false; }

bool ScsiCdDevice::CanReadCDDA() { return false; }

bool ScsiCdDevice::IsReady() { return TestUnitReady() == 0; }

bool ScsiCdDevice::SetBlockSize(std::uint16_t size) {
    if (SelectBlockDescriptor(0x00, size) == 0)
        return true;
    return SelectBlockDescriptor(DensityFor(size), size) == 0;
}

int ScsiCdDevice::GetLastTrack() {
    std::uint8_t* buffer = TransferBuffer();
    if (!buffer)
        return 0;
    std::memset(buffer, 0, kTocAllocation);
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, 0};
    WriteBE16(cdb + 7, kTocAllocation);
    Exec(10, cdb, kTocAllocation, direction::In);
    return buffer[3];
}

int ScsiCdDevice::GetSessionCount() {
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x40};
    if (Exec(10, cdb, 255, direction::In) != 0)
        return GetLastTrack() > 0 ? 1 : 0;
    const std::uint8_t* answer = TransferBuffer();
    int last = answer[3];
    int count = answer[6] == 0 ? last - 1 : last;
    if (count == 0)
        count = answer[2];
    return count;
}

int ScsiCdDevice::GetLastSessionStart(std::int32_t* address) {
    std::uint8_t cdb[10] = {0x43, 0, 1, 0, 0, 0, 0, 0, 0xFF, 0};
    *address = 0;
    if (Exec(10, cdb, 12, direction::In) != 0) {
        cdb[2] = 0;
        cdb[9] = 0x40;
        if (Exec(10, cdb, 12, direction::In) != 0)
            return 0;
        cdb[6] = TransferBuffer()[2];
        if (Exec(10, cdb, 12, direction::In) != 0)
            return 0;
    }
    const std::uint8_t* answer = TransferBuffer();
    *address = static_cast<std::int32_t>(ReadBE32(answer + 8));
    return answer[6];
}

bool ScsiCdDevice::ReadVolumeLabel(std::int32_t start, std::uint8_t* bridge, char* label, int labelSize) {
    std::uint16_t size = 2048;
    SetBlockSize(2048);
    if (ReadSectors(start + 16, 1, 2048) != 0) {
        SetBlockSize(2336);
        size = 2336;
        if (ReadSectors(start + 16, 1, 2336) != 0)
            return false;
    }
    for (int i = 0; i < 40; ++i) {
        if (ReadSectors(start + 16 + i, 1, size) != 0)
            return false;
        const std::uint8_t* block = TransferBuffer();
        if (block[0] != 1 && block[0] != 16)
            continue;
        if (bridge && std::memcmp(block + 8, "CD-RTOS CD-BRIDGE", 17) == 0)
            *bridge = 1;
        if (label && labelSize > 0) {
            int most = labelSize < 33 ? labelSize - 1 : 31;
            std::memcpy(label, block + 40, static_cast<std::size_t>(most));
            label[most] = 0;
        }
        return true;
    }
    return false;
}

bool ScsiCdDevice::GetTrackInfo(int track, std::int32_t* start, std::int32_t* length, std::uint8_t* audio,
                                std::uint8_t* data) {
    std::uint8_t cdb[10] = {0x43, 0, 0, 0, 0, 0, 0};
    WriteBE16(cdb + 7, kTocAllocation);
    if (Exec(10, cdb, kTocAllocation, direction::In) != 0)
        return false;
    const std::uint8_t* answer = TransferBuffer();
    std::uint32_t end = std::min<std::uint32_t>(ReadBE16(answer) + 2, kTocAllocation);
    for (std::uint32_t at = 4; at + 8 <= end; at += 8) {
        if (answer[at + 2] != track)
            continue;
        if (at + 16 > end)
            return false;
        std::int32_t address = static_cast<std::int32_t>(ReadBE32(answer + at + 4));
        if (start)
            *start = address;
        if (length)
            *length = ClampToInt32(static_cast<std::int64_t>(static_cast<std::int32_t>(ReadBE32(answer + at + 12))) -
                                   address);
        bool dataTrack = (answer[at + 1] & 0x04) != 0;
        if (audio)
            *audio = dataTrack ? 0 : 1;
        if (dataTrack && data)
            *data = 1;
        return true;
    }
    return false;
}

bool ScsiCdDevice::ReadTrackList(TrackList& list, const ProgressCallback& progress) {
    m_abort = 0;
    list.count = 0;
    list.sessionCount = static_cast<std::int16_t>(GetSessionCount());
    int last = GetLastTrack();
    for (int t = 1; t <= last; ++t) {
        if (m_abort)
            return false;
        std::int32_t start = 0, length = 0;
        std::uint8_t audio = 0, data = 0;
        if (!GetTrackInfo(t, &start, &length, &audio, &data))
            return false;
        std::int32_t pregap;
        if (t == 1) {
            pregap = ClampToInt32(static_cast<std::int64_t>(start) + 150);
        } else {
            TrackEntry& previous = list.Entry(list.count - 1);
            pregap = (audio && previous.kind == trackkind::Audio) ? 0 : 150;
            FramesToMsfTriple(previous.length, ClampToInt32(static_cast<std::int64_t>(MsfToFrames(previous.length)) - pregap));
        }
        MsfTriple startTriple;
        LbaToMsfTriple(startTriple, start);
        list.Append(TrackEntry(static_cast<std::int16_t>(t), audio ? trackkind::Audio : trackkind::Mode1, startTriple,
                               ClampToInt32(static_cast<std::int64_t>(length) - 152), pregap));
        if (progress)
            progress(static_cast<int>(100LL * t / last));
    }
    std::int16_t firstKind = list.Entry(0).kind;
    std::int16_t kind = 0;
    if (firstKind == 1) {
        kind = 1;
        if (list.count >= 2) {
            std::int16_t second = list.Entry(1).kind;
            if (second == 1 || second == 2)
                kind = 3;
            else if (second == trackkind::Audio)
                kind = 2;
        }
    } else if (firstKind == 2 || firstKind == 3) {
        kind = 3;
    }
    list.SetDiscKind(kind);
    if (progress)
        progress(100);
    return true;
}

bool ScsiCdDevice::ReadRawToc(TrackList&) { return true; }

std::int16_t ScsiCdDevice::ReadSectors(std::int32_t address, std::uint16_t count, std::uint16_t blockSize) {
    std::uint8_t cdb[10] = {0x28};
    WriteBE32(cdb + 2, static_cast<std::uint32_t>(address));
    WriteBE16(cdb + 7, count);
    Exec(10, cdb, static_cast<std::uint32_t>(count) * blockSize, direction::In);
    return ForgiveRecovered();
}

std::int16_t ScsiCdDevice::ReadCDDA(std::int32_t address, std::uint16_t count, int) {
    if (m_cddaCommand == 0)
        return 0;
    std::uint32_t bytes = static_cast<std::uint32_t>(count) * 2352;
    auto a = static_cast<std::uint32_t>(address);
    switch (m_cddaCommand) {
    case 0x08: {
        std::uint8_t cdb[6] = {0x08};
        WriteBE24(cdb + 1, a);
        cdb[4] = static_cast<std::uint8_t>(count);
        Exec(6, cdb, bytes, direction::In);
        break;
    }
    case 0x28: {
        std::uint8_t cdb[10] = {0x28};
        WriteBE32(cdb + 2, a);
        WriteBE16(cdb + 7, count);
        Exec(10, cdb, bytes, direction::In);
        if (ForgiveRecovered() == 0 && m_byteSwap)
            SwapSampleBytes(bytes);
        break;
    }
    case 0xBE: {
        std::uint8_t cdb[12] = {0xBE};
        WriteBE32(cdb + 2, a);
        WriteBE24(cdb + 6, count);
        Exec(12, cdb, bytes, direction::In);
        break;
    }
    case 0xD4: {
        std::uint8_t cdb[10] = {0xD4};
        WriteBE32(cdb + 2, a);
        cdb[8] = static_cast<std::uint8_t>(count);
        Exec(10, cdb, bytes, direction::In);
        break;
    }
    default: {
        std::uint8_t cdb[12] = {m_cddaCommand};
        WriteBE32(cdb + 2, a);
        WriteBE32(cdb + 6, count);
        Exec(12, cdb, bytes, direction::In);
        break;
    }
    }
    return ForgiveRecovered();
}

std::int32_t ScsiCdDevice::GetFreeBlocks() { return 0; }

std::int32_t ScsiCdDevice::GetCapacity() { return 330000; }

bool ScsiCdDevice::HasTray() { return false; }

bool ScsiCdDevice::AllowMediumRemoval(bool allow) {
    std::uint8_t cdb[6] = {0x1E, 0, 0, 0, static_cast<std::uint8_t>(allow ? 0 : 1), 0};
    return Exec(6, cdb, 0, direction::None) == 0;
}

std::int16_t ScsiCdDevice::Eject() {
    std::uint8_t cdb[6] = {0x1B, 0, 0, 0, 2, 0};
    return Exec(6, cdb, 0, direction::None);
}

std::int16_t ScsiCdDevice::LoadTray() {
    std::uint8_t cdb[6] = {0x1B, 0, 0, 0, 3, 0};
    return Exec(6, cdb, 0, direction::None);
}

void ScsiCdDevice::ProbeTrayLoad() {}

}  // namespace scsi
