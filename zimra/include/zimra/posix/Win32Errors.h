// The framework's error vocabulary (Win32 error codes) over errno, error raising, debug traces, the
// framework's sleep of one millisecond and the conversions between Windows file times and framework times.
#pragma once

#include <cstdint>

#include "zimra/IBase.h"
#include "zimra/String.h"

namespace zimra::posix {

// The codes this platform produces itself; every other errno value becomes kErrnoCodeBase | errno, so
// its text survives the round trip.
namespace win32error {
constexpr uint32_t kSuccess = 0;
constexpr uint32_t kInvalidFunction = 1;
constexpr uint32_t kFileNotFound = 2;
constexpr uint32_t kPathNotFound = 3;
constexpr uint32_t kTooManyOpenFiles = 4;
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kInvalidHandle = 6;
constexpr uint32_t kNotEnoughMemory = 8;
constexpr uint32_t kNotSameDevice = 17;
constexpr uint32_t kWriteProtect = 19;
constexpr uint32_t kNotReady = 21;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kNotSupported = 50;
constexpr uint32_t kFileExists = 80;
constexpr uint32_t kInvalidParameter = 87;
constexpr uint32_t kBrokenPipe = 109;
constexpr uint32_t kDiskFull = 112;
constexpr uint32_t kInsufficientBuffer = 122;
constexpr uint32_t kDirNotEmpty = 145;
constexpr uint32_t kBusy = 170;
constexpr uint32_t kBadExeFormat = 193;
constexpr uint32_t kFilenameTooLong = 206;
constexpr uint32_t kPipeBusy = 231;
constexpr uint32_t kNoData = 232;
constexpr uint32_t kPipeNotConnected = 233;
constexpr uint32_t kMoreData = 234;
constexpr uint32_t kWaitTimeout = 258;
constexpr uint32_t kDirectory = 267;
constexpr uint32_t kOperationAborted = 995;
constexpr uint32_t kIoDevice = 1117;
constexpr uint32_t kServiceRequestTimeout = 1053;
constexpr uint32_t kServiceAlreadyRunning = 1056;
constexpr uint32_t kServiceDoesNotExist = 1060;
constexpr uint32_t kServiceNotActive = 1062;
constexpr uint32_t kDeviceNotConnected = 1167;
constexpr uint32_t kNotFound = 1168;
constexpr uint32_t kConnectionRefused = 1225;
constexpr uint32_t kRetry = 1237;
constexpr uint32_t kCantResolveFilename = 1921;
constexpr uint32_t kErrnoCodeBase = 0x20000000u;
}  // namespace win32error

// The one errno-to-code table of the framework.
uint32_t win32ErrorOf(int errnoValue);
// The system's text for a code, without a line end; empty for a code the framework does not know.
String getErrorText(uint32_t code);

// Codes 2 and 3 raise CFileNotFoundError (with the URI when the object is one; the template, when not
// empty, is its message unchanged). Every other code raises CError whose message is the template with
// each "%ERRORDESC%" replaced by the code's text (the text alone for an empty template) and an empty
// description.
[[noreturn]] void throwWin32Error(uint32_t code, const String& messageTemplate, IBase* object = nullptr);
[[noreturn]] void throwErrno(int errnoValue, const String& messageTemplate, IBase* object = nullptr);

// Writes the text to the standard error only while a debugger is attached: the counterpart of the
// debugger output, which nobody sees otherwise.
void debugOutput(const String& text);
void sleepOneMillisecond();

// Windows file times count 100 ns units since 1601-01-01; framework times count since 1900-01-01.
constexpr int64_t kFileTimeOf1900 = 94354848000000000LL;
int64_t fileTimeToMicros(int64_t fileTime);
int64_t fileTimeToMillis(int64_t fileTime);
int64_t microsToFileTime(int64_t micros);
int64_t millisToFileTime(int64_t millis);

// A calendar time in UTC as SYSTEMTIME holds it (the day of the week is not read).
struct SystemTime {
    int32_t year = 1900;
    int32_t month = 1;
    int32_t dayOfWeek = 0;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t milliseconds = 0;
};
int64_t systemTimeToMicros(const SystemTime& time);

}  // namespace zimra::posix

// One progress line of the program's start-up code in the debugger output ("crv_trace: SOURCE (LINE)",
// and " c=COMMENT" when there is one); a line longer than 1,023 characters is cut, never refused.
void crv_trace(int32_t line, const char16_t* source, const char16_t* comment);
