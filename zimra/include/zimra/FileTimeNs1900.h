// Windows file times, nanoseconds since 1900 (the backup archive's time form) and POSIX times.
#pragma once

#include <cstdint>

namespace zimra {

// 100-ns steps between 1601-01-01 (file time zero) and 1900-01-01.
inline constexpr std::uint64_t kFileTimeAt1900 = 94354848000000000ull;
// 100-ns steps between 1601-01-01 and 1970-01-01.
inline constexpr std::uint64_t kFileTimeAt1970 = 116444736000000000ull;
// The largest count of 100-ns steps that still fits a signed 64-bit value once multiplied by 100.
inline constexpr std::uint64_t kNs1900StepLimit = 92233720368547758ull;

// Times before 1900 give 0; times too late for the nanosecond count stop at its largest value.
constexpr std::int64_t FileTimeToNs1900(std::uint64_t fileTime) {
    if (fileTime < kFileTimeAt1900)
        return 0;
    std::uint64_t steps = fileTime - kFileTimeAt1900;
    if (steps > kNs1900StepLimit)
        steps = kNs1900StepLimit;
    return static_cast<std::int64_t>(steps * 100);
}

// Truncates to whole 100-ns steps. Negative counts come only from foreign data and are taken as 1900.
constexpr std::uint64_t Ns1900ToFileTime(std::int64_t ns1900) {
    if (ns1900 < 0)
        return kFileTimeAt1900;
    return static_cast<std::uint64_t>(ns1900) / 100 + kFileTimeAt1900;
}

// POSIX seconds and nanoseconds since 1970 as a file time; times before 1601 give 0.
constexpr std::uint64_t UnixTimeToFileTime(std::int64_t seconds, std::int64_t nanoseconds) {
    constexpr std::int64_t kStepsPerSecond = 10000000;
    constexpr std::int64_t kSecondsBefore1970 = static_cast<std::int64_t>(kFileTimeAt1970 / kStepsPerSecond);
    if (seconds < -kSecondsBefore1970)
        return 0;
    if (seconds > (INT64_MAX / kStepsPerSecond) - kSecondsBefore1970 - 1)
        return UINT64_MAX;
    const std::int64_t steps = (seconds + kSecondsBefore1970) * kStepsPerSecond + nanoseconds / 100;
    return steps < 0 ? 0 : static_cast<std::uint64_t>(steps);
}

// A file time as POSIX seconds since 1970 and the nanoseconds within that second.
constexpr void FileTimeToUnixTime(std::uint64_t fileTime, std::int64_t& seconds, std::int64_t& nanoseconds) {
    constexpr std::int64_t kStepsPerSecond = 10000000;
    const std::int64_t steps = fileTime >= kFileTimeAt1970
                                   ? static_cast<std::int64_t>(fileTime - kFileTimeAt1970)
                                   : -static_cast<std::int64_t>(kFileTimeAt1970 - fileTime);
    seconds = steps / kStepsPerSecond;
    std::int64_t rest = steps % kStepsPerSecond;
    if (rest < 0) {
        rest += kStepsPerSecond;
        --seconds;
    }
    nanoseconds = rest * 100;
}

}  // namespace zimra
