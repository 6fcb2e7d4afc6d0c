// The drive layer's clock: elapsed time, calendar seconds and sleeps, replaceable so that waits can be tested.
#pragma once

#include <cstdint>

namespace scsi {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds of a monotonic clock; only differences mean anything.
    virtual std::int64_t NowMs() = 0;
    // Seconds since 1970 (the calendar time that the layer stamps started commands with).
    virtual std::int64_t CalendarSeconds() = 0;
    virtual void SleepMs(std::int64_t milliseconds) = 0;
};

// The process-wide clock: the system's own until a test installs another.
IClock& Clock();
// Installs `clock` (null restores the system clock) and returns the one it replaces.
IClock* SetClock(IClock* clock);

}  // namespace scsi
