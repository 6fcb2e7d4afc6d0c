// The framework's error vocabulary over errno, error raising, debug traces and time conversions.
#include "zimra/posix/Win32Errors.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "zimra/MessageText.h"
#include "zimra/CError.h"
#include "zimra/CFileNotFoundError.h"
#include "zimra/Cast.h"
#include "zimra/IURI.h"
#include "zimra/StringConversion.h"

namespace zimra::posix {

namespace win32errors {

struct Entry {
    uint32_t code;
    int errnoValue;       // whose system text the code has; 0 for the texts below
    const char* ownText;  // for codes no errno value stands for
};

// The first entry of an errno value is the code it becomes.
constexpr Entry kTable[] = {
    {win32error::kSuccess, 0, "The operation completed successfully."},
    {win32error::kInvalidFunction, ENOSYS, nullptr},
    {win32error::kFileNotFound, ENOENT, nullptr},
    {win32error::kPathNotFound, ENOTDIR, nullptr},
    {win32error::kTooManyOpenFiles, EMFILE, nullptr},
    {win32error::kTooManyOpenFiles, ENFILE, nullptr},
    {win32error::kAccessDenied, EACCES, nullptr},
    {win32error::kAccessDenied, EPERM, nullptr},
    {win32error::kInvalidHandle, EBADF, nullptr},
    {win32error::kNotEnoughMemory, ENOMEM, nullptr},
    {win32error::kNotSameDevice, EXDEV, nullptr},
    {win32error::kWriteProtect, EROFS, nullptr},
    {win32error::kNotReady, ENOMEDIUM, nullptr},
    {win32error::kSharingViolation, 0, "The file is being used by another process."},
    {win32error::kNotSupported, EOPNOTSUPP, nullptr},
    {win32error::kFileExists, EEXIST, nullptr},
    {win32error::kInvalidParameter, EINVAL, nullptr},
    {win32error::kBrokenPipe, EPIPE, nullptr},
    {win32error::kBrokenPipe, ECONNRESET, nullptr},
    {win32error::kDiskFull, ENOSPC, nullptr},
    {win32error::kInsufficientBuffer, ERANGE, nullptr},
    {win32error::kDirNotEmpty, ENOTEMPTY, nullptr},
    {win32error::kBusy, EBUSY, nullptr},
    {win32error::kBadExeFormat, ENOEXEC, nullptr},
    {win32error::kFilenameTooLong, ENAMETOOLONG, nullptr},
    {win32error::kPipeBusy, 0, "All pipe instances are busy."},
    {win32error::kNoData, 0, "The pipe is being closed."},
    {win32error::kPipeNotConnected, ENOTCONN, nullptr},
    {win32error::kMoreData, 0, "More data is available."},
    {win32error::kWaitTimeout, ETIMEDOUT, nullptr},
    {win32error::kDirectory, EISDIR, nullptr},
    {win32error::kOperationAborted, ECANCELED, nullptr},
    {win32error::kIoDevice, EIO, nullptr},
    {win32error::kServiceRequestTimeout, 0, "The service did not respond to the start or control request in a timely fashion."},
    {win32error::kServiceAlreadyRunning, 0, "An instance of the service is already running."},
    {win32error::kServiceDoesNotExist, 0, "The specified service does not exist as an installed service."},
    {win32error::kServiceNotActive, 0, "The service has not been started."},
    {win32error::kDeviceNotConnected, ENXIO, nullptr},
    {win32error::kDeviceNotConnected, ENODEV, nullptr},
    {win32error::kNotFound, 0, "Element not found."},
    {win32error::kConnectionRefused, ECONNREFUSED, nullptr},
    {win32error::kRetry, EAGAIN, nullptr},
    {win32error::kCantResolveFilename, ELOOP, nullptr},
};

std::string systemText(int errnoValue) {
    char buffer[256];
    // The GNU form returns the text, which need not be in the buffer.
    const char* text = ::strerror_r(errnoValue, buffer, sizeof buffer);
    return text ? text : "";
}

// The debugger output exists only while a tracer is attached, as /proc/self/status tells.
bool debuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0)
            return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
    }
    return false;
}

}  // namespace win32errors

uint32_t win32ErrorOf(int errnoValue) {
    if (errnoValue == 0)
        return win32error::kSuccess;
    if (errnoValue == EWOULDBLOCK)
        errnoValue = EAGAIN;
    for (const win32errors::Entry& entry : win32errors::kTable) {
        if (entry.errnoValue == errnoValue)
            return entry.code;
    }
    return win32error::kErrnoCodeBase | static_cast<uint32_t>(errnoValue);
}

String getErrorText(uint32_t code) {
    if ((code & 0xF0000000u) == win32error::kErrnoCodeBase) {
        const int errnoValue = static_cast<int>(code & 0x0FFFFFFFu);
        return fromUTF8(win32errors::systemText(errnoValue));
    }
    for (const win32errors::Entry& entry : win32errors::kTable) {
        if (entry.code != code)
            continue;
        return fromUTF8(entry.ownText ? std::string(entry.ownText) : win32errors::systemText(entry.errnoValue));
    }
    return String(u"");
}

void throwWin32Error(uint32_t code, const String& messageTemplate, IBase* object) {
    if (code == win32error::kFileNotFound || code == win32error::kPathNotFound) {
        IURI* uri = object ? cast<IURI>(object) : nullptr;
        if (messageTemplate->isEmpty()) {
            if (uri)
                throw CFileNotFoundError(uri);
            throw CFileNotFoundError(nullptr);
        }
        if (uri)
            throw CFileNotFoundError(messageTemplate, uri);
        throw CFileNotFoundError(messageTemplate, nullptr);
    }
    const String text = getErrorText(code);
    const String message = messageTemplate->isEmpty() ? text : detail::replaceAll(messageTemplate, "%ERRORDESC%", text);
    throw CError(message, String(u""));
}

void throwErrno(int errnoValue, const String& messageTemplate, IBase* object) {
    throwWin32Error(win32ErrorOf(errnoValue), messageTemplate, object);
}

void debugOutput(const String& text) {
    if (!win32errors::debuggerAttached())
        return;
    const std::string line = detail::utf8Of(text);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

void sleepOneMillisecond() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

int64_t fileTimeToMicros(int64_t fileTime) { return (fileTime - kFileTimeOf1900) / 10; }

int64_t fileTimeToMillis(int64_t fileTime) { return (fileTime - kFileTimeOf1900) / 10000; }

int64_t microsToFileTime(int64_t micros) { return (micros + kFileTimeOf1900 / 10) * 10; }

int64_t millisToFileTime(int64_t millis) { return (millis + kFileTimeOf1900 / 10000) * 10000; }

int64_t systemTimeToMicros(const SystemTime& time) {
    // Days from the civil date (proleptic Gregorian), counted from 1970-01-01.
    int64_t year = time.year - (time.month <= 2 ? 1 : 0);
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t month = time.month;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + time.day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = era * 146097 + dayOfEra - 719468;
    const int64_t seconds = (daysSince1970 + 25567) * 86400 + time.hour * 3600 + time.minute * 60 + time.second;
    return seconds * 1000000 + int64_t{time.milliseconds} * 1000;
}

}  // namespace zimra::posix

void crv_trace(int32_t line, const char16_t* source, const char16_t* comment) {
    using namespace zimra;
    std::u16string text = u"crv_trace: ";
    text += source ? source : u"";
    text += u" (";
    for (char c : std::to_string(line))
        text += static_cast<char16_t>(c);
    text += u")";
    if (comment && *comment) {
        text += u" c=";
        text += comment;
    }
    // The line end always survives the cut.
    constexpr size_t kLongest = 1023;
    if (text.size() > kLongest - 1)
        text.resize(kLongest - 1);
    text += u"\n";
    posix::debugOutput(String(text.c_str()));
}
