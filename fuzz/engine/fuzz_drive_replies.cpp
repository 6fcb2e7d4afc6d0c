// Fuzzes the drive layer's readers of drive answers: sense data, feature lists, TOCs, track and structure
// information, mode pages and performance lists, as replies to the commands that ask for them.
#include "SimulatedAspiProvider.h"
#include "SimulatedTarget.h"
#include "scsi/devices/ScsiCDRom.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/DriverContext.h"
#include "scsi/drivers/Features.h"
#include "scsi/drivers/ModePages.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/Speeds.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/transport/AspiManager.h"
#include "scsi/transport/Clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Answers each command with the next piece of the input: a flag byte (bit 0: fail with the sense
// that follows), a length byte, then that many bytes of data-in or sense.
class InputTarget final : public scsisim::SimulatedTarget {
public:
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
    int commands = 0;

    scsisim::CommandResult Execute(const std::uint8_t*, int, scsisim::DataDirection direction, std::uint8_t* buffer,
                                   std::uint32_t length) override {
        ++commands;
        if (at + 2 > size)
            return scsisim::CommandResult::Good();
        std::uint8_t flags = data[at];
        std::size_t count = std::min<std::size_t>(data[at + 1] * 8u, size - at - 2);
        const std::uint8_t* piece = data + at + 2;
        at += 2 + count;
        if (flags & 0x01) {
            scsisim::CommandResult result;
            result.ok = false;
            std::memcpy(result.sense.data(), piece, std::min<std::size_t>(count, 32));
            return result;
        }
        if (direction == scsisim::DataDirection::In && buffer) {
            std::size_t copied = std::min<std::size_t>(count, length);
            std::memcpy(buffer, piece, copied);
            std::memset(buffer + copied, flags & 0x02 ? 0xFF : 0, length - copied);
        }
        return scsisim::CommandResult::Good(length);
    }
};

// Time stands still apart from the sleeps, which cost nothing.
class InstantClock final : public scsi::IClock {
public:
    std::int64_t NowMs() override { return now += 1; }
    std::int64_t CalendarSeconds() override { return now / 1000; }
    void SleepMs(std::int64_t ms) override { now += ms; }
    std::int64_t now = 0;
};

// One drive opened once; each input starts from a fresh context state.
struct Bench {
    Bench() {
        // The reader's table-of-contents dump goes to the console, which a fuzzer does not need.
        if (!std::freopen("/dev/null", "w", stdout)) {
        }
        scsi::SetClock(&clock);
        provider->adapters.emplace_back();
        provider->adapters[0].targets[0] = target;
        scsi::AspiManager::Instance().BindProvider(provider, false);
        manager.Init(false);
        manager.SetLogFlag(0);
        context.ownedDevice = std::make_unique<scsi::ScsiDevice>(&manager);
        context.device = context.ownedDevice.get();
        context.device->Open(0, 0);
        context.ownedReader = std::make_unique<scsi::ScsiCDRom>(&manager);
        context.reader = context.ownedReader.get();
        context.reader->Open(0, 0);
        context.reader->SetDataBuffer(context.device->TransferBuffer());
        context.reader->SetSenseBuffer(context.device->GetSenseData());
        scsi::BindRecord(&context, &scsi::kMmcWriterRecord);
    }
    InstantClock clock;
    std::shared_ptr<InputTarget> target = std::make_shared<InputTarget>();
    std::shared_ptr<scsisim::SimulatedAspiProvider> provider = std::make_shared<scsisim::SimulatedAspiProvider>();
    scsi::ScsiManager manager;
    scsi::DriverContext context;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Bench bench;
    if (size > 1 << 16)
        return 0;
    // The sense parser on the raw input first.
    std::uint8_t sense[32] = {};
    std::memcpy(sense, data, std::min<std::size_t>(size, 32));
    scsi::SenseInfo info = scsi::DecodeSense(sense);
    scsi::SenseToResult(info);
    scsi::AscAscqText(info.Asc, info.Ascq);

    InputTarget& target = *bench.target;
    target.data = data;
    target.size = size;
    target.at = 0;
    target.commands = 0;

    scsi::DriverContext& context = bench.context;
    context.features = scsi::FeatureCache();
    context.writeModeFlags = 0;
    context.shortCapabilities.clear();

    scsi::ScsiErrorReportText(&context);
    std::vector<std::uint8_t> out;
    std::int32_t count = 0;
    scsi::MMCReadToc(&context, &out, &count);
    if (out.size() > 4)
        scsi::FindTocEntry(out.data() + 4, out.size() - 4, 1000);
    scsi::MMCReadFullToc(&context, &out, &count);
    scsi::MMCReadCDText(&context, &out, &count);
    std::uint8_t record[40];
    scsi::MMCReadTrackInfoFull(&context, 1, 1, record);
    scsi::MMCReadDvdStructure(&context, 0, 0, 0, 0, &out, 21, -1);
    scsi::MMCReadBdDiscInfo64(&context, &out, -1);
    scsi::MediumInfo medium;
    scsi::MMCReadDiscInfo(&context, &medium.discInformation, false, false);
    scsi::MMCGetMediumType(&context, &medium);
    scsi::GetFeature(&context, 0x0037, &out, 12);
    scsi::GetFeature(&context, 0x0041, &out, 8);
    scsi::HasProfile(&context, 0x0009);
    scsi::MMCModeSense10(&context, 0x2A, -1, -1, &out);
    std::size_t offset = 0, length = 0;
    scsi::FindModePage(&context, out, 0x2A, -1, &offset, &length);
    scsi::MaxWritePerformance(&context);
    std::int32_t speeds = 0;
    scsi::ReadWriteSpeedDescriptors(&context.strategies[1], &speeds, &out);

    scsi::ScsiCDRom& reader = *context.reader;
    for (std::uint8_t parameter : {0, 2, 0x80}) {
        reader.SetTocParameter(parameter);
        std::int32_t start = 0, trackLength = 0;
        std::uint8_t audio = 0, mode = 0;
        reader.GetTrackInfo(1, &start, &trackLength, &audio, &mode);
        reader.GetTrackInfo(2, &start, &trackLength, &audio, &mode);
    }
    reader.SetTocParameter(0);
    reader.SetTocSettings(2, 2, 0, 0, static_cast<std::int16_t>(size & 1));
    scsi::TrackList list;
    reader.ReadToc(list, nullptr, true);
    reader.ReadRawToc(list);
    reader.SenseModePage(0x2A);
    return 0;
}
