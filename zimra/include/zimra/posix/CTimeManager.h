// The clock and calendar service of this platform: the real-time clock and the tz database.
#pragma once

#include "zimra/CObject.h"
#include "zimra/ITimeManager.h"

namespace zimra::posix {

class CTimeManager : public CObject, public virtual ITimeManager {
public:
    // Seconds from 1900-01-01 to the Unix epoch.
    static constexpr int64_t kSecondsFrom1900To1970 = 2208988800LL;

    int64_t nowMillis() override;
    int64_t nowMicros() override;
    void getLocalTime(STimeFields& out) override;
    void getSystemTime(STimeFields& out) override;
    void localToUtc(STimeFields& out, const STimeFields& in) override;
    void utcToLocal(STimeFields& out, const STimeFields& in) override;
    void fromMillisLocal(STimeFields& out, int64_t millis) override;
    void fromMicrosLocal(STimeFields& out, int64_t micros) override;
    void fromMillisUtc(STimeFields& out, int64_t millis) override;
    void fromMicrosUtc(STimeFields& out, int64_t micros) override;
    int64_t toMicrosFromLocal(STimeFields fields) override;
    int64_t toMillisFromLocal(STimeFields fields) override;
    int64_t toMillisFromUtc(STimeFields& fields) override;
    int64_t toMicrosFromUtc(STimeFields& fields) override;
    int64_t getTimeZoneBias() override;
    int64_t getLocalOffset(int64_t utcMicros) override;
    int64_t utcToLocalMicros(int64_t micros) override;
    int64_t localToUtcMicros(int64_t micros) override;
    String formatDate(int64_t micros) override;
    String formatTime(int64_t micros) override;
    String formatDateTime(int64_t micros) override;
};

}  // namespace zimra::posix
