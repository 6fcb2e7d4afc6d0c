// Driver selection: registry override, then the model table where the last match wins.
#include "scsi/devices/DriverSelection.h"

#include "DriverModelTable.h"
#include "scsi/devices/FileHelpers.h"
#include "scsi/devices/Registry.h"
#include "scsi/devices/ScsiBaseDevice.h"

#include <cctype>

namespace scsi {

namespace driverselection_cpp {

struct NamedDriver {
    const char* name;
    std::int16_t number;
};

// The names a registry value may give, in the order the comparison walks them.
const NamedDriver kRegistryNames[] = {
    {"YAMAHACDR100", 1},       {"IMS521", 2},             {"PLASMON", 3},          {"KODAK225", 4},
    {"SONYCDU920", 5},         {"PIONEER504", 6},         {"MITSUMI", 7},          {"RICOH", 8},
    {"IMS2000", 9},            {"HP4020", 9},             {"JVC2010", 11},         {"TEAC", 12},
    {"PANASONIC", 13},         {"HP6020", 14},            {"SONYCDU926", 15},      {"YAMAHACDR400", 16},
    {"JVC2020", 17},           {"RICOH_MP6200", 18},      {"YAMAHACDR200", 19},    {"ATAPIROM", 20},
    {"ATAPIRECORDER", 21},     {"IMS522", 22},            {"DELTA", 23},           {"RICOH_RO1420", 24},
    {"MMP3_VER8_RW", 25},      {"YAMAHACDR401", 26},      {"YAMAHACRW4001", 27},   {"RICOH_MP6200A", 28},
    {"YAMAHACRW4260", 29},     {"TEAC55S", 30},           {"SONYCDU928", 31},      {"SONYCDU948S", 32},
    {"PANASONIC_7502", 33},    {"JVC_2042", 34},          {"MMP3_VER8_DAO_RW", 35}, {"HP8100", 36},
    {"PHILIPS3600", 37},       {"PLEXTOR412", 38},        {"TEAC56S", 39},         {"YAMAHA4416", 40},
    {"MITSUMICR4801TE", 41},   {"SONYCRX100", 42},        {"SANYOR800", 43},       {"JVC2082", 44},
    {"PANASONIC_7582", 45},    {"RICOH_MP7040A", 46},     {"PHILIPS_PCA460RW", 47}, {"HP9200", 48},
    {"SONYCRX140E", 49},       {"PLEXTOR8220", 50},       {"MITSUMI4804USB", 51},  {"LG8042B", 52},
    {"PHILIPS_PCRW404", 53},   {"IDECDRW4X4X32", 54},     {"MITSUMICR4802TE", 55}, {"TEAC_CD_512EB", 56},
    {"PLEXTOR_PX_W1210S", 57}, {"YAMAHACRW2100E", 58},    {"PANASONIC_7585", 59},  {"TOSHIBA_SDR1002", 60},
    {"WAITEC_WT3284", 61},     {"WAITEC_SHUTTLE", 62},    {"SONYCRX160E", 63},     {"GENERIC_CRD_BP1400P", 64},
    {"LITEON_LTR_12101B", 65}, {"SAMSUNG_SW408B", 66},    {"CYBER_CW018", 67},     {"TDK_CDRW161040X", 68},
    {"SONYCRX145E", 69},       {"LG8120B", 70},           {"GENERIC_CRD_BP4", 71}, {"NEC_NR7500A", 72},
    {"PHILIPS_PCRW1208", 73},
};

// Compares at most n characters ignoring case; a text that ends compares as its terminator.
bool SameStart(const std::string& a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        char ca = i < a.size() ? a[i] : '\0';
        char cb = b[i];
        if (std::tolower(static_cast<unsigned char>(ca)) != std::tolower(static_cast<unsigned char>(cb)))
            return false;
        if (ca == '\0')
            return true;
    }
    return true;
}

std::string CutTrailingBlanks(std::string text) {
    if (text.size() > 24)
        text.resize(24);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

}  // namespace driverselection_cpp

std::int16_t SelectDriverFor(const std::string& vendorProduct, bool log) {
    using namespace driverselection_cpp;
    std::string text = CutTrailingBlanks(vendorProduct);
    if (log)
        WriteInquiryLog("%s", text.c_str());
    std::int16_t number = kUnknownDriver;
    if (IRegistry* registry = GetRegistry()) {
        std::string key = DriverKeyOf(text);
        if (registry->HasKey(RegistryRoot::LocalMachine, key)) {
            std::optional<std::string> value = registry->ReadText(RegistryRoot::LocalMachine, key, "Device");
            if (value && value->size() > 128)
                value->resize(128);
            // An empty value names no driver (it would begin every name): the model table decides.
            if (value && !value->empty()) {
                std::int16_t chosen = kUnknownDriver;
                for (const NamedDriver& named : kRegistryNames)
                    if (SameStart(*value, named.name, value->size()))
                        chosen = named.number;
                return chosen;
            }
        }
    }
    std::string product = text.size() > 8 ? text.substr(8) : std::string();
    for (const ModelEntry& entry : kModelTable)
        if (SameStart(entry.productOnly ? product : text, entry.text, entry.compareLength))
            number = entry.number;
    return number;
}

std::int16_t SelectDriver(ScsiBaseDevice& device) {
    return SelectDriverFor(device.VendorProduct(), device.GetLogFlag() != 0);
}

std::string DriverName(std::int16_t number) {
    if (number == -1)
        return {};
    if (number == 9)
        return "HP4020";
    for (const auto& named : driverselection_cpp::kRegistryNames)
        if (named.number == number && number != 6 && number != 7 && number != 8)
            return named.name;
    return "DEFAULTDRV";
}

}  // namespace scsi
