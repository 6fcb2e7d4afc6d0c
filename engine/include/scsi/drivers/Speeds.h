// Speeds of the table-driven drivers: GET PERFORMANCE, factors per medium class, speed lists, SET STREAMING.
#pragma once

#include "scsi/drivers/DriverContext.h"

#include <cstdint>
#include <vector>

namespace scsi {

class IAddressQuery;

// A SET STREAMING performance descriptor (28 bytes, MMC layout).
using StreamingDescriptor = std::array<std::uint8_t, 28>;

struct ScaledProgressRecord {
    double offset = 0;
    double scale = 1;
    std::uint32_t value = 0;
    ProgressFunction callback = nullptr;
};

bool MMCGetPerformance(DriverContext* context, int dataType, int type, std::uint32_t startLba, int descriptorSize,
                       std::int32_t* count, std::vector<std::uint8_t>* out);
std::uint32_t MaxPerformance(DriverContext* context, int write);
std::uint32_t MaxReadPerformance(DriverContext* context);
std::uint32_t MaxWritePerformance(DriverContext* context);
double CurrentSpeedFactor(DriverContext* context, std::int32_t kind);
std::int32_t SpeedUnit(std::int32_t mediumIndex);
double KbsToSpeedFactor(double kbs, std::int32_t mediumIndex);
std::int32_t SpeedFactorToKbs(double factor, std::int32_t mediumIndex);
double SnapSpeed(std::int32_t mediumIndex, double kbs);
// Zero-terminated lists, as the tables hold them.
const std::int32_t* SpeedListForMax(std::int32_t maximum);
const double* SpeedListForMaxReal(double maximum);
// lists: lists walked until one that starts with 0.
const std::int32_t* NearestSpeedList(const std::int32_t* const* lists, std::int32_t target);
bool ReadWriteSpeedDescriptors(MediumStrategy* strategy, std::int32_t* count, std::vector<std::uint8_t>* out);
double RoundSpeedFactor(std::int32_t mediumIndex, double factor, std::int32_t kind);
bool ChooseStreamingDescriptor(MediumStrategy* strategy, std::uint32_t speed, std::uint32_t endLba,
                               StreamingDescriptor* descriptor);
bool SetStreamingForRange(MediumStrategy* strategy, std::int32_t rangeId, std::uint32_t readSpeed,
                          std::uint32_t writeSpeed);
bool SetWriteSpeed(MediumStrategy* strategy, const WriteSettings* options, std::int64_t endLba, int mode);
bool MMCSetCDSpeed(DriverContext* context, std::uint32_t readSpeed, std::uint32_t writeSpeed);
bool MMCSetStreaming(DriverContext* context, const StreamingDescriptor& descriptor);
void ScaledProgress(const ScaledProgressRecord* scaler, double percent);

}  // namespace scsi
