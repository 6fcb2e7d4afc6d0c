// Counts how often the user starts features and remembers when, for the application's reports.
#pragma once

#include <cstdint>
#include <string>

#include "zimra/CObject.h"
#include "zimra/String.h"

namespace KltDsk {

// The application's registry sections: "Logs" holds one counter per feature number (DWORD), "Starts" one
// value per start, named by the time in whole seconds and holding "%02d-%02d-%08X" of feature,
// sub-feature and extra value. Only the 30 newest starts are kept, since no more are ever reported.
class CUsedFeatureLogger : public zimra::CObject {
public:
    static constexpr int32_t kReportedFeatures = 48;
    static constexpr size_t kKeptStarts = 30;

    // The registered application's key.
    CUsedFeatureLogger();
    // registryKey: the application's key below HKEY_CURRENT_USER, "\"-separated.
    explicit CUsedFeatureLogger(const std::u16string& registryKey);

    virtual void logFeatureWithValues(int32_t feature, int32_t subFeature, const int32_t& extra);
    virtual void logFeature(int32_t feature);
    // "system-info" with six "entry" elements: the counters of features 0 to 47 in groups of eight.
    virtual zimra::String countsXml();
    // "system-info" with an "entry" per start, newest first: "module" = code, a blank and the time.
    virtual zimra::String startsXml();
    virtual void log(int32_t feature, int32_t subFeature, int32_t extra);

private:
    std::u16string registryKey;
};

}  // namespace KltDsk
