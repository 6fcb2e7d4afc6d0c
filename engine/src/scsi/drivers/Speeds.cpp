// GET PERFORMANCE, speed units and nominal speeds, speed lists, streaming descriptors and SET CD SPEED.
#include "scsi/drivers/Speeds.h"

#include "scsi/devices/ByteOrder.h"
#include "scsi/devices/ScsiDevice.h"
#include "scsi/drivers/CommandExecution.h"
#include "scsi/drivers/Features.h"
#include "scsi/drivers/ModePages.h"
#include "scsi/drivers/Sense.h"
#include "scsi/drivers/TocCommands.h"
#include "scsi/transport/EngineHost.h"
#include "vexa/DiscTypes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace scsi {

namespace speeds_cpp {

struct SpeedTables {
    std::array<std::array<std::int32_t, 42>, 41> integers{};
    std::array<std::array<double, 42>, 41> reals{};
    SpeedTables() {
        for (int row = 1; row <= 40; ++row) {
            int i = 0;
            integers[static_cast<std::size_t>(row)][static_cast<std::size_t>(i++)] = 1;
            for (int v = 2; v <= 2 * (row - 1); v += 2)
                integers[static_cast<std::size_t>(row)][static_cast<std::size_t>(i++)] = v;
            for (int k = 0; k < 42; ++k)
                reals[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] =
                    integers[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)];
        }
    }
};

const SpeedTables& Tables() {
    static const SpeedTables tables;
    return tables;
}

std::vector<double> NominalSpeeds(std::int32_t medium) {
    std::vector<double> speeds;
    if (medium == 1 || medium == 2) {
        speeds = {1, 2, 2.4, 4};
        for (int v = 6; v <= 56; v += 2)
            speeds.push_back(v);
    } else if (medium == 4) {
        speeds = {1, 2, 2.4, 3, 4, 5, 6, 8, 10, 12, 14, 16};
    } else if (medium >= 5 && medium <= 10) {
        speeds = {1, 2, 2.4, 4};
        for (int v = 6; v <= 24; v += 2)
            speeds.push_back(v);
    }
    return speeds;
}

template <class T>
int LastIndex(const T* list) {
    int i = 0;
    while (list[i] != 0)
        ++i;
    return i - 1;
}

void PutStreaming(StreamingDescriptor& d, std::uint8_t flags, std::uint32_t start, std::uint32_t end,
                  std::uint32_t readSize, std::uint32_t writeSize) {
    d.fill(0);
    d[0] = flags;
    WriteBE32(d.data() + 4, start);
    WriteBE32(d.data() + 8, end);
    WriteBE32(d.data() + 12, readSize);
    WriteBE32(d.data() + 16, 1000);
    WriteBE32(d.data() + 20, writeSize);
    WriteBE32(d.data() + 24, 1000);
}

}  // namespace speeds_cpp

bool MMCGetPerformance(DriverContext* context, int dataType, int type, std::uint32_t startLba, int descriptorSize,
                       std::int32_t* count, std::vector<std::uint8_t>* out) {
    out->clear();
    std::int32_t asked = count ? *count : 0;
    std::uint32_t size = 0;
    if (type == 0)
        size = (dataType & 0x03) == 0 ? 16 : 0;
    else if (type == 1)
        size = 8;
    else if (type == 3)
        size = 16;
    std::uint32_t allocation = static_cast<std::uint32_t>(std::max(asked, 0)) * size + 8;
    std::uint8_t cdb[12] = {0xAC, static_cast<std::uint8_t>(dataType & 0x1F)};
    WriteBE32(cdb + 2, startLba);
    WriteBE16(cdb + 8, static_cast<std::uint32_t>(std::max(asked, 0)));
    cdb[10] = static_cast<std::uint8_t>(type);
    if (descriptorSize <= 0 || !ExecuteCommand(context, 12, cdb, allocation, datadir::In, -1, true)) {
        PostErrorReport(context);
        return false;
    }
    std::uint32_t dataLength = ReadBE32(TransferBufferOf(context));
    std::int32_t n = dataLength >= 4 ? static_cast<std::int32_t>((dataLength - 4) / static_cast<std::uint32_t>(descriptorSize)) : 0;
    if (n > 100) {
        PostErrorReport(context);
        if (count)
            *count = asked;
        return false;
    }
    WriteBE16(cdb + 8, static_cast<std::uint32_t>(n));
    std::uint32_t length = dataLength + 4;
    if (length > context->device->TransferBufferSize() ||
        !ExecuteCommand(context, 12, cdb, length, datadir::In, -1, true)) {
        PostErrorReport(context);
        if (count)
            *count = asked;
        return false;
    }
    if (count)
        *count = n;
    const std::uint8_t* reply = TransferBufferOf(context);
    out->assign(reply, reply + length);
    return true;
}

std::uint32_t MaxPerformance(DriverContext* context, int write) {
    std::uint8_t cdb[12] = {0xAC, static_cast<std::uint8_t>(write ? 0x14 : 0x10)};
    WriteBE16(cdb + 8, 60);
    if (!ExecuteCommand(context, 12, cdb, 968, datadir::In, -1, true)) {
        PostErrorReport(context);
        return 0;
    }
    std::uint32_t dataLength = ReadBE32(TransferBufferOf(context));
    std::uint32_t n = dataLength >= 4 ? (dataLength - 4) / 16 : 0;
    if (n > 100) {
        PostErrorReport(context);
        return 0;
    }
    WriteBE16(cdb + 8, n);
    if (!ExecuteCommand(context, 12, cdb, dataLength + 4, datadir::In, -1, true)) {
        PostErrorReport(context);
        return 0;
    }
    const std::uint8_t* reply = TransferBufferOf(context);
    std::uint32_t best = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* d = reply + 8 + 16 * i;
        best = std::max({best, ReadBE32(d + 4), ReadBE32(d + 12)});
    }
    return best;
}

std::uint32_t MaxReadPerformance(DriverContext* context) { return MaxPerformance(context, 0); }
std::uint32_t MaxWritePerformance(DriverContext* context) { return MaxPerformance(context, 1); }

std::int32_t SpeedUnit(std::int32_t mediumIndex) {
    switch (vexa::DiscTypeClass(mediumIndex)) {
    case 1: return 1385;
    case 2: return 4496;
    case 3: return 1385;
    default: return 176;
    }
}

double KbsToSpeedFactor(double kbs, std::int32_t mediumIndex) { return kbs / SpeedUnit(mediumIndex); }

std::int32_t SpeedFactorToKbs(double factor, std::int32_t mediumIndex) {
    return static_cast<std::int32_t>(SpeedUnit(mediumIndex) * factor);
}

double SnapSpeed(std::int32_t mediumIndex, double kbs) {
    std::vector<double> nominal = speeds_cpp::NominalSpeeds(mediumIndex);
    if (nominal.empty())
        return kbs;
    double measured = KbsToSpeedFactor(std::trunc(kbs), mediumIndex);
    std::size_t best = 0;
    for (std::size_t i = 1; i < nominal.size(); ++i)
        if (std::fabs(nominal[i] - measured) < std::fabs(nominal[best] - measured))
            best = i;
    if (std::fabs(nominal[best] - measured) < 0.11)
        return SpeedFactorToKbs(nominal[best], mediumIndex);
    return 0;
}

const std::int32_t* SpeedListForMax(std::int32_t maximum) {
    const auto& tables = speeds_cpp::Tables();
    for (int row = 40; row >= 1; --row) {
        const std::int32_t* list = tables.integers[static_cast<std::size_t>(row)].data();
        if (list[speeds_cpp::LastIndex(list)] <= maximum)
            return list;
    }
    return tables.integers[0].data();
}

const double* SpeedListForMaxReal(double maximum) {
    const auto& tables = speeds_cpp::Tables();
    for (int row = 40; row >= 1; --row) {
        const double* list = tables.reals[static_cast<std::size_t>(row)].data();
        if (list[speeds_cpp::LastIndex(list)] <= maximum)
            return list;
    }
    return tables.reals[0].data();
}

const std::int32_t* NearestSpeedList(const std::int32_t* const* lists, std::int32_t target) {
    const std::int32_t* best = nullptr;
    std::int64_t bestDistance = std::llabs(static_cast<long long>(target));
    for (int i = 0; lists[i] && lists[i][0] != 0; ++i) {
        std::int32_t largest = *std::max_element(lists[i], lists[i] + speeds_cpp::LastIndex(lists[i]) + 1);
        std::int64_t distance = std::llabs(static_cast<long long>(largest) - target);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = lists[i];
        }
    }
    return best;
}

bool ReadWriteSpeedDescriptors(MediumStrategy* strategy, std::int32_t* count, std::vector<std::uint8_t>* out) {
    DriverContext* context = strategy->context;
    std::int64_t nextWritable = 0;
    std::vector<std::uint8_t> disc;
    if (MMCReadDiscInfo(context, &disc, false, true) && strategy->table && strategy->table->GetNextWritableAddress) {
        if (!strategy->table->GetNextWritableAddress(strategy, 0, 0, disc[6], &nextWritable))
            nextWritable = 0;
    }
    *count = 60;
    if (MMCGetPerformance(context, 0, 3, 0, 16, count, out))
        return true;
    if (nextWritable != 0) {
        *count = 60;
        return MMCGetPerformance(context, 0, 3, static_cast<std::uint32_t>(nextWritable), 16, count, out);
    }
    return false;
}

double RoundSpeedFactor(std::int32_t mediumIndex, double factor, std::int32_t kind) {
    // Conversions of a speed measured on one medium into another's; pairs the table does not know
    // convert one to one.
    double multiplier = 1.0, offset = 0.0;
    struct Pair {
        int row, column;
        double multiplier, offset;
    };
    static const Pair known[] = {{1, 0, 1.3974468984, 0.0746554946},
                                 {0, 1, 0.630761165, -0.0035745253},
                                 {5, 0, 7.7557813734, -0.1582711221},
                                 {4, 5, 1.3708337203, 0.0002241779}};
    for (const Pair& pair : known)
        if (pair.row == mediumIndex && pair.column == kind) {
            multiplier = pair.multiplier;
            offset = pair.offset;
        }
    double value = factor * multiplier + offset;
    static const double withFractions[] = {1, 2, 2.4, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40, 42, 48, 52};
    static const double plain[] = {1, 2, 4, 6, 8, 10, 12, 16, 20, 24, 32, 40, 42, 48, 52};
    bool fractions = kind == 4 || kind == 7 || kind == 8;
    const double* list = fractions ? withFractions : plain;
    std::size_t size = fractions ? std::size(withFractions) : std::size(plain);
    double result = 1.0;
    for (std::size_t i = 0; i < size; ++i)
        if (list[i] <= value)
            result = list[i];
    return result;
}

double CurrentSpeedFactor(DriverContext* context, std::int32_t kind) {
    std::int32_t medium = CurrentMediumIndex(context);
    if (medium == -1)
        medium = 0;
    std::uint32_t performance = MaxPerformance(context, vexa::IsWritableDiscType(medium) ? 1 : 0);
    double factor = static_cast<double>(performance) / SpeedUnit(medium);
    return RoundSpeedFactor(medium, factor, kind);
}

bool ChooseStreamingDescriptor(MediumStrategy* strategy, std::uint32_t speed, std::uint32_t endLba,
                               StreamingDescriptor* descriptor) {
    std::int32_t count = 0;
    std::vector<std::uint8_t> reply;
    if (!ReadWriteSpeedDescriptors(strategy, &count, &reply))
        return false;
    std::int32_t unit = SpeedUnit(MediumIndexOfStrategy(strategy));
    int winner = -1;
    std::int64_t best = 0;
    for (int i = 0; i < count && 8 + 16 * (i + 1) <= static_cast<int>(reply.size()); ++i) {
        const std::uint8_t* d = reply.data() + 8 + 16 * i;
        std::uint32_t write = ReadBE32(d + 12);
        if (write < static_cast<std::uint32_t>(unit) || write > static_cast<std::uint32_t>(60 * unit))
            continue;
        bool rdd = (d[0] & 0x04) != 0;
        std::int64_t distance = speed ? std::llabs(static_cast<long long>(write) - speed) : (rdd ? i + 1 : 0);
        if (winner < 0 || distance < best) {
            winner = i;
            best = distance;
        }
    }
    if (winner < 0)
        return false;
    const std::uint8_t* d = reply.data() + 8 + 16 * winner;
    std::uint32_t end = ReadBE32(d + 4);
    speeds_cpp::PutStreaming(*descriptor, static_cast<std::uint8_t>(d[0] & 0x1E), 0, end ? end : endLba,
                             ReadBE32(d + 8), ReadBE32(d + 12));
    return true;
}

bool SetStreamingForRange(MediumStrategy* strategy, std::int32_t rangeId, std::uint32_t readSpeed,
                          std::uint32_t writeSpeed) {
    TrackExtent extent;
    if (!strategy->table || !strategy->table->GetTrackExtent || !strategy->table->GetTrackExtent(strategy, rangeId, &extent))
        return false;
    StreamingDescriptor descriptor{};
    auto start = static_cast<std::uint32_t>(extent.start);
    auto end = static_cast<std::uint32_t>(extent.start + extent.length);
    if (!ChooseStreamingDescriptor(strategy, writeSpeed, end, &descriptor))
        speeds_cpp::PutStreaming(descriptor, (readSpeed == 0 && writeSpeed == 0) ? 0x04 : 0x00, start, end, readSpeed,
                                 writeSpeed);
    PostTrace(strategy->context, msgid::TraceCommand, HexDumpText(descriptor.data(), descriptor.size(), 8));
    return MMCSetStreaming(strategy->context, descriptor) || MMCSetCDSpeed(strategy->context, readSpeed, writeSpeed);
}

bool SetWriteSpeed(MediumStrategy* strategy, const WriteSettings* options, std::int64_t endLba, int mode) {
    DriverContext* context = strategy->context;
    std::uint32_t last = 0;
    MMCReadCapacity(context, &last);
    auto end = static_cast<std::uint32_t>(std::max<std::int64_t>(last, endLba));
    std::int32_t medium = MediumIndexOfStrategy(strategy);
    std::uint32_t speed = options && options->speedKbs ? static_cast<std::uint32_t>(options->speedKbs)
                          : options ? static_cast<std::uint32_t>(SpeedUnit(medium) * options->speedFactor)
                                    : 0;
    std::uint32_t fallback = speed ? speed : 0xFFFF;
    StreamingDescriptor descriptor{};
    bool neither = !options || (options->speedFactor == 0 && options->speedKbs == 0);
    auto plain = [&] {
        speeds_cpp::PutStreaming(descriptor, (end == 0 || neither) ? 0x04 : 0x00, 0, end, speed, speed);
    };
    if (mode == 2) {
        if (!ChooseStreamingDescriptor(strategy, speed, end, &descriptor))
            plain();
    } else if (mode == 0) {
        plain();
    } else if (fallback != 0xFFFF) {
        std::vector<std::uint8_t> page;
        if (ReadCapabilitiesPageAll(context, &page) && page.size() >= 32) {
            std::uint32_t n = std::min<std::uint32_t>((static_cast<std::uint32_t>(page.size()) - 30) / 4,
                                                      ReadBE16(page.data() + 30));
            std::uint32_t nearest = fallback;
            std::int64_t bestDistance = -1;
            for (std::uint32_t i = 0; i < n && 32 + 4 * i + 4 <= page.size(); ++i) {
                std::uint32_t value = ReadBE16(page.data() + 32 + 4 * i + 2);
                std::int64_t distance = std::llabs(static_cast<long long>(value) - fallback);
                if (bestDistance < 0 || distance < bestDistance) {
                    bestDistance = distance;
                    nearest = value;
                }
            }
            fallback = nearest;
        }
    }
    PostTrace(context, msgid::TraceCommand, HexDumpText(descriptor.data(), descriptor.size(), 8));
    if (mode == 0 || mode == 2)
        return MMCSetStreaming(context, descriptor) || MMCSetCDSpeed(context, 0xFFFF, fallback);
    return MMCSetCDSpeed(context, 0xFFFF, fallback) || MMCSetStreaming(context, descriptor);
}

bool MMCSetCDSpeed(DriverContext* context, std::uint32_t readSpeed, std::uint32_t writeSpeed) {
    std::uint8_t cdb[12] = {0xBB};
    WriteBE16(cdb + 2, readSpeed);
    WriteBE16(cdb + 4, writeSpeed);
    if (ExecuteCommand(context, 12, cdb, 0, datadir::None, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

bool MMCSetStreaming(DriverContext* context, const StreamingDescriptor& descriptor) {
    std::uint8_t* buffer = TransferBufferOf(context);
    if (!buffer)
        return false;
    std::memcpy(buffer, descriptor.data(), descriptor.size());
    std::uint8_t cdb[12] = {0xB6};
    WriteBE16(cdb + 9, 28);
    if (ExecuteCommand(context, 12, cdb, 28, datadir::Out, -1, true))
        return true;
    PostErrorReport(context);
    return false;
}

void ScaledProgress(const ScaledProgressRecord* scaler, double percent) {
    if (!scaler || !scaler->callback)
        return;
    scaler->callback(scaler->value, percent < 0 ? percent : percent * scaler->scale + scaler->offset);
}

}  // namespace scsi
