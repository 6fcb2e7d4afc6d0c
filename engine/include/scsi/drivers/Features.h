// Features, profiles and medium identification: GET CONFIGURATION, the feature cache, the medium index.
#pragma once

#include "scsi/drivers/DriverContext.h"

#include <cstdint>
#include <vector>

namespace scsi {

// What GetDiscInfo learns of a disc; this part fills the medium fields.
struct MediumInfo {
    std::vector<std::uint8_t> discInformation;  // 34 bytes, empty when not read
    std::vector<std::uint8_t> sessionInformation;
    std::int32_t pmaCount = 0;
    std::vector<std::uint8_t> pma;
    std::int32_t tocCount = 0;
    std::vector<std::uint8_t> toc;
    std::int32_t trackCount = 0;
    std::vector<std::uint8_t> trackInformation;
    std::int32_t freeBlocks = 0;
    std::int32_t fullTocCount = 0;
    std::vector<std::uint8_t> fullToc;
    std::int32_t cdTextCount = 0;
    std::vector<std::uint8_t> cdText;
    const char* mediumName = nullptr;
    const char* className = nullptr;
    std::int32_t mediumIndex = 0;
    std::int32_t classIndex = 0;
    std::uint8_t rewritable = 0;
    std::int32_t layerCount = 0;
    std::vector<std::uint64_t> layerSizes;
    std::uint64_t readCompatibilityAddress = 0;
    std::uint64_t mediumCapacity = 0;
    std::uint64_t lastAddress = 0;
};

bool MMCGetConfiguration(DriverContext* context, int requestType, std::uint16_t startingFeature,
                         std::vector<std::uint8_t>* out, std::uint32_t minimumLength, bool useMinimum,
                         int timeoutSeconds);
bool LoadFeatureCache(DriverContext* context);
bool GetFeature(DriverContext* context, std::uint16_t code, std::vector<std::uint8_t>* out,
                std::uint32_t minimumLength);
bool HasProfile(DriverContext* context, std::uint16_t profile);
bool MMCGetMediumType(DriverContext* context, MediumInfo* info);
bool DvdMediumFromBookType(DriverContext* context, MediumInfo* info);
bool CdMediumType(DriverContext* context, MediumInfo* info);
std::int32_t MediumIndexOfBookType(std::int32_t bookType);
// The medium index of a current profile (-1 for a profile the table does not know).
std::int32_t MediumIndexOfProfile(std::uint16_t profile);
const char* MediumClassName(std::int32_t classIndex);

}  // namespace scsi
