// Names and opens the report, crash and per-feature log files in the log folder.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "zimra/CObject.h"
#include "zimra/IOutStream.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace klndsk {

class ILogFileManager : public virtual zimra::IBase {
public:
    // Kinds of OpenLogFile.
    static constexpr int32_t kCrashLog = 0;
    static constexpr int32_t kCrashReport = 1;
    static constexpr int32_t kTemporaryReport = 2;

    // A new file of the kind, open for writing, or null; path receives its path when given.
    virtual zimra::P<zimra::IOutStream> OpenLogFile(int32_t kind, zimra::String* path = nullptr) = 0;
    // The log file of a feature (0 mobile backup ... 5 cover search); empty for other kinds.
    virtual std::u16string GetFeatureLogPath(int32_t kind) = 0;
};

// Crash reports "crashreport_%04d.xml" and crash logs "crashlog_%04d.txt" share their numbers, 1 to 999:
// a crash report takes the first number for which neither file exists, and a crash log written after it
// shares its number. Files are made anew and never replace an existing crash report or crash log; when
// every number is taken, nothing is opened (and the session report says so). The temporary report
// "temp-log_0001.xml" is replaced each time.
class CLogFileManager : public zimra::CObject, public virtual ILogFileManager {
public:
    // The log folder of the application's path manager.
    CLogFileManager();
    // A given log folder.
    explicit CLogFileManager(const std::u16string& folder);

    zimra::P<zimra::IOutStream> OpenLogFile(int32_t kind, zimra::String* path = nullptr) override;
    std::u16string GetFeatureLogPath(int32_t kind) override;

    // The number the next crash log gets; -1 before the first search, 0 when every number is taken.
    int32_t getNextNumber() const { return nextNumber; }

private:
    std::u16string folder();
    void searchNumber();

    std::u16string fixedFolder;
    std::recursive_mutex mutex;
    int32_t nextNumber = -1;
};

}  // namespace klndsk
