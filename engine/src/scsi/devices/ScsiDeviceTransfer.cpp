// The recorder's track flows: writing piece by piece or from a file through the block ring, verifying, copying.
#include "scsi/devices/ScsiDevice.h"

#include "scsi/devices/BlockRing.h"
#include "scsi/devices/CdSector.h"
#include "scsi/devices/MessageTemplate.h"
#include "scsi/devices/ProfileFile.h"
#include "scsi/transport/AspiManager.h"
#include "scsi/transport/Clock.h"
#include "scsi/transport/EngineHost.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace scsi {

namespace scsidevicetransfer_cpp {
constexpr std::uint16_t kRingBlocks = 30;
constexpr std::uint32_t kRingBlockBytes = 132000;
// Pause of a pipeline turn in which neither the source nor the drive had anything new.
constexpr std::int64_t kIdlePauseMs = 1;
constexpr int kVerifyTries = 21;
constexpr int kCopyTries = 6;
}  // namespace scsidevicetransfer_cpp

bool ScsiDevice::BeginTrack(std::int32_t blocks, int track, int mode, int firstValue, int secondValue, int flags,
                            const ProgressCallback& progress) {
    m_trackBlocks = static_cast<std::uint32_t>(blocks);
    m_flags = flags;
    m_progress = progress;
    m_abort = 0;
    m_blockSize = 2048;
    WriteConfig config;
    if (GetConfig(0, &config) != 0)
        return false;
    config.blockSize = 2048;
    if (mode == 2)
        config.sectorForm = 2;
    if (SetConfig(config, 1) != 0)
        return false;
    bool addressFirst = IsAddressFirstDriver(m_driverNumber);
    std::int32_t address = addressFirst ? FirstWriteAdress(0, mode, blocks, 0) : 0;
    if (WriteTrack(0, mode, track, firstValue, secondValue, static_cast<std::uint16_t>(blocks), address, flags & 2,
                   1) != 0)
        return false;
    if (!addressFirst) {
        address = FirstWriteAdress(0, mode, 0, 0);
        if (address == -1)
            return false;
    }
    m_nextWriteAddress = address;
    m_blocksWritten = 0;
    return true;
}

bool ScsiDevice::Write(const void* data, std::uint32_t length) {
    if (m_abort) {
        SetErrorMessage("USER_BREAK");
        return false;
    }
    std::uint8_t* buffer = TransferBuffer();
    if (!buffer || length > TransferBufferSize()) {
        m_text = FormatText("Transfer length %lu exceeds the transfer buffer", static_cast<unsigned long>(length));
        return false;
    }
    if (data != buffer)
        std::memcpy(buffer, data, length);
    SetTransferLength(length);
    std::uint32_t blocks = m_blockSize ? length / m_blockSize : 0;
    m_blocksWritten += blocks;
    int last = (m_blocksWritten == m_trackBlocks && !(m_flags & 2)) ? 1 : 0;
    if (Write_1(m_nextWriteAddress, static_cast<std::uint16_t>(blocks), last, static_cast<std::uint16_t>(m_blockSize)) !=
        0)
        return false;
    if (m_progress && m_trackBlocks)
        m_progress(static_cast<int>(static_cast<double>(m_blocksWritten) / m_trackBlocks * 100));
    m_nextWriteAddress += static_cast<std::int32_t>(blocks);
    return true;
}

bool ScsiDevice::EndTrack(int track, int flags, int mode) {
    TracePrintf("ScsiDevice :: EndTrack (1)");
    if (FlushCache(1, 1, track, m_nextWriteAddress, static_cast<std::uint8_t>(mode * 4), flags & 2) != 0) {
        TracePrintf("ScsiDevice :: EndTrack (2)");
        return false;
    }
    TracePrintf("ScsiDevice :: EndTrack (3)");
    m_text = FillTemplate(MessageText("MESSAGE", "ERR_CW_BLOCKS_WRITTEN"), {static_cast<long long>(m_trackBlocks)});
    return true;
}

std::int16_t ScsiDevice::WriteTrackFromFile(DC_File& source, int track, std::uint16_t blockSize, int mode,
                                            int firstValue, int secondValue, int flags,
                                            const ProgressCallback& progress) {
    using namespace scsidevicetransfer_cpp;
    std::uint32_t chunk = blockSize == 2352 ? 23 : 27;
    m_abort = 0;
    std::int64_t remaining = static_cast<std::int64_t>(source.GetSize()) - source.Tell();
    if (remaining <= 0 || blockSize == 0) {
        SetErrorMessage("ERR_CW_FILE_ACCESS");
        return -1;
    }
    WriteConfig config;
    if (GetConfig(0, &config) != 0)
        return -1;
    config.blockSize = blockSize;
    if (mode == 2)
        config.sectorForm = 2;
    if (SetConfig(config, 1) != 0)
        return -1;
    int audio = blockSize == 2352 ? 1 : 0;
    if (!audio)
        source.Rewind();
    std::uint32_t total = static_cast<std::uint32_t>(remaining / blockSize);
    bool addressFirst = IsAddressFirstDriver(m_driverNumber);
    std::int32_t address =
        addressFirst ? FirstWriteAdress(audio * 4, mode, static_cast<std::int32_t>(total), 0) : 0;
    if (WriteTrack(static_cast<std::uint8_t>(audio * 4), mode, track, firstValue, secondValue,
                   static_cast<std::uint16_t>(total), address, flags & 2, 1) != 0)
        return -1;
    if (!addressFirst) {
        address = FirstWriteAdress(audio * 4, mode, 0, 0);
        if (address == -1)
            return -1;
    }
    m_trackBlocks = total;
    m_flags = flags;
    m_progress = nullptr;
    m_blockSize = blockSize;
    m_nextWriteAddress = address;
    m_blocksWritten = 0;
    m_startAddress = address;
    auto ring = std::make_unique<BlockRing>(kRingBlocks, kRingBlockBytes);
    SetTransferLength(chunk * blockSize);

    auto report = [&] {
        if (!progress)
            return;
        int difference = ring->ReadIndex() - ring->WriteIndex();
        progress(difference < 0 ? difference + kRingBlocks : difference);
    };

    IClock& clock = Clock();
    std::uint32_t readRequested = 0;
    std::uint32_t readCount = 0;
    const std::uint8_t* readData = nullptr;
    bool readPending = false;
    bool writePending = false;
    std::uint32_t written = 0;
    std::int64_t lastProgress = clock.NowMs();
    bool failed = false;
    while (written < total) {
        bool moved = false;
        if (m_abort) {
            SetErrorMessage("USER_BREAK");
            failed = true;
            break;
        }
        if (source.PollAsync() == -1) {
            m_text = source.GetErrorText();
            failed = true;
            break;
        }
        if (readPending && source.PollAsync() == 0) {
            std::uint8_t* block = ring->FreeBlock();
            std::uint32_t bytes = readCount * blockSize;
            if (!block || bytes > ring->BlockBytes() || !readData) {
                SetErrorMessage("INTERNAL_ERROR");
                failed = true;
                break;
            }
            std::memcpy(block, readData, bytes);
            ring->Commit(bytes);
            readRequested += readCount;
            readPending = false;
            moved = true;
            report();
        }
        if (!ring->IsFull() && readRequested < total && source.PollAsync() == 0 && !readPending) {
            readCount = std::min(chunk, total - readRequested);
            readPending = true;
            readData = source.ReadBlock(readCount * blockSize);
            if (!readData) {
                m_text = FormatText("Could not read from:\n%s\n%s", source.GetPath().c_str(),
                                    source.GetErrorText().c_str());
                failed = true;
                break;
            }
            moved = true;
        }
        if (PollAsync() == -1) {
            failed = true;
            break;
        }
        if (writePending && PollAsync() == 0) {
            ring->ReleaseOldest();
            writePending = false;
            moved = true;
            report();
        }
        if (!ring->IsEmpty() && PollAsync() == 0 && !writePending) {
            writePending = true;
            std::uint32_t length = 0;
            const std::uint8_t* block = ring->PeekOldest(&length);
            if (!block || length > TransferBufferSize()) {
                SetErrorMessage("INTERNAL_ERROR");
                failed = true;
                break;
            }
            std::memcpy(TransferBuffer(), block, length);
            std::uint32_t blocks = length / blockSize;
            written += blocks;
            if (!Write(TransferBuffer(), blocks * blockSize)) {
                failed = true;
                break;
            }
            address += static_cast<std::int32_t>(blocks);
            moved = true;
            report();
        }
        std::int64_t now = clock.NowMs();
        if (moved) {
            lastProgress = now;
        } else if (now - lastProgress > kPipelineStallMs) {
            m_text = "SCSI I/O: Timeout\n";
            failed = true;
            break;
        } else {
            clock.SleepMs(kIdlePauseMs);
        }
    }
    if (!failed) {
        std::int64_t started = clock.NowMs();
        for (;;) {
            std::int16_t state = PollAsync();
            if (state == 0)
                break;
            if (state == -1 || clock.NowMs() - started > kPipelineStallMs) {
                if (state != -1)
                    m_text = "SCSI I/O: Timeout\n";
                failed = true;
                break;
            }
            clock.SleepMs(kIdlePauseMs);
        }
    }
    if (!failed) {
        m_status = 0;
        if (progress)
            progress(0);
    }
    if (failed) {
        std::string text = m_text;
        FlushCache(1, 1, track, address, audio * 4, flags & 2);
        m_text = text;
        m_status = -1;
        return -1;
    }
    if (FlushCache(1, 1, track, address, audio * 4, flags & 2) == 0)
        m_text = FillTemplate(MessageText("MESSAGE", "ERR_CW_BLOCKS_WRITTEN"), {static_cast<long long>(total)});
    return m_status;
}

bool ScsiDevice::VerifyTrack(DC_File& file, int track, std::uint16_t blockSize) {
    using namespace scsidevicetransfer_cpp;
    m_abort = 0;
    SelectTrack(track);
    std::int32_t start = TrackRecordStart();
    std::int32_t address = start;
    WriteConfig config;
    if (GetConfig(0, &config) != 0)
        return false;
    bool audio = (m_trackInfo[11] & 0x0F) == 15;
    std::uint32_t block = blockSize;
    if (audio) {
        block = 2352;
        file.Seek(44, 0);
    }
    config.blockSize = static_cast<std::uint16_t>(block);
    if (SetConfig(config, 0) != 0)
        return false;
    std::int64_t fileBlocks = block ? static_cast<std::int64_t>(file.GetSize() / block) : 0;
    // The last four blocks of the file are not compared; a file of four blocks or fewer has nothing to compare.
    if (fileBlocks <= 4) {
        SetErrorMessage("FILE_INVALID");
        return false;
    }
    std::int64_t blocks = fileBlocks - 4;
    std::unique_ptr<std::uint8_t[]> compare(new (std::nothrow) std::uint8_t[5 * block]);
    if (!compare) {
        SetErrorMessage("NOT_ENOUGH_MEMORY");
        return false;
    }
    bool swapped = m_driverNumber == 2 || m_driverNumber == 4 || m_driverNumber == 9 || m_driverNumber == 14 ||
                   m_driverNumber == 999;
    std::int64_t done = 0;
    int failures = 0;
    for (;;) {
        auto count = static_cast<std::uint16_t>(std::min<std::int64_t>(5, blocks - done));
        if (!file.Read(compare.get(), count * block)) {
            m_text = FillTemplate(MessageText("MESSAGE", "ERR_READING_FILE"), {file.GetPath()});
            return false;
        }
        for (;;) {
            std::int16_t status;
            if (audio && swapped) {
                status = ReadSectors(address, count, 2352);
                if (status == 0)
                    SwapSampleBytes(count * 2352u);
            } else if (audio) {
                status = ReadCDDA(address, count, 0);
            } else {
                status = ReadSectors(address, count, static_cast<std::uint16_t>(block));
            }
            if (status == 0)
                break;
            if (++failures >= kVerifyTries) {
                SetErrorMessage("ERR_CW_READERROR");
                return false;
            }
        }
        if (std::memcmp(TransferBuffer(), compare.get(), count * block) != 0) {
            SetErrorMessage("ERR_CW_VERIFY");
            return false;
        }
        failures = 0;
        done += count;
        address = ClampToInt32(start + done);
        if (m_abort) {
            SetErrorMessage("USER_BREAK");
            return false;
        }
        if (done >= blocks)
            return true;
    }
}

std::int16_t ScsiDevice::ReadTrackToFile(DC_File& file, int track, std::uint16_t blockSize) {
    using namespace scsidevicetransfer_cpp;
    std::uint32_t chunk = GetEpstFlag() && blockSize ? 32767u / blockSize : 27u;
    if (chunk == 0)
        chunk = 1;
    if (!file.IsOpen()) {
        SetErrorMessage("FILE_INVALID");
        return -1;
    }
    WriteConfig config;
    if (GetConfig(0, &config) != 0)
        return -1;
    if (SelectTrack(track) != 0)
        return -1;
    m_abort = 0;
    std::int32_t start = TrackRecordStart();
    std::int32_t total = ClampToInt32(static_cast<std::int64_t>(TrackRecordLength()) - 2);
    bool audio = (m_trackInfo[11] & 0x0F) == 15;
    std::uint32_t block = audio ? 2352 : blockSize;
    config.blockSize = static_cast<std::uint16_t>(block == 2324 ? 2336 : block);
    if (SetConfig(config, 0) != 0 || GetConfig(0, &config) != 0)
        return -1;
    std::uint64_t needed = static_cast<std::uint64_t>(std::max(total, 0)) * block;
    std::uint64_t available = file.GetSize() + file.GetFreeSpace();
    if (available < needed) {
        m_text = FillTemplate(MessageText("MESSAGE", "ERR_CW_NOT_ENOUGH_SPACE"),
                              {file.GetPath(), static_cast<long long>(needed / 1024),
                               static_cast<long long>(available / 1024)});
        return -1;
    }
    if (audio) {
        std::int32_t pregap = 0;
        MeasurePregap(ClampToInt32(static_cast<std::int64_t>(start) + total), &pregap);
        total -= pregap;
        std::uint8_t header[kWavHeaderSize];
        BuildWavHeader(header, static_cast<std::uint32_t>(std::max(total, 0)) * 2352u);
        file.Write(header, kWavHeaderSize);
    }
    std::int32_t done = 0;
    int failures = 0;
    while (done < total && !m_abort) {
        auto count = static_cast<std::uint16_t>(std::min<std::int32_t>(static_cast<std::int32_t>(chunk), total - done));
        for (;;) {
            std::int32_t at = ClampToInt32(static_cast<std::int64_t>(start) + done);
            std::int16_t status =
                audio ? ReadCDDA(at, count, 0) : ReadSectors(at, count, static_cast<std::uint16_t>(block));
            if (status == 0)
                break;
            if (at == 0 && block == 2048) {
                std::memset(TransferBuffer(), 0, 32768);
                count = 16;
                break;
            }
            if (total - done <= 150) {
                if (count == 1)
                    break;
                count = 1;
                continue;
            }
            std::uint8_t key = SenseKey();
            if (failures + 1 >= kCopyTries || (key != 0x03 && key != 0x06))
                return -1;
            ++failures;
            if (m_abort)
                break;
        }
        if (m_abort)
            break;
        failures = 0;
        file.Write(TransferBuffer(), count * block);
        done += count;
    }
    AllowMediumRemoval(true);
    if (m_abort) {
        file.Remove();
        SetErrorMessage("USER_BREAK");
        return -1;
    }
    return 0;
}

}  // namespace scsi
