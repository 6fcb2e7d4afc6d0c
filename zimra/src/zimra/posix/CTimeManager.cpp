// The clock and calendar service of this platform: the real-time clock and localtime_r.
#include "zimra/posix/CTimeManager.h"

#include <ctime>

namespace zimra {

namespace posix {

int64_t CTimeManager::nowMicros() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return (static_cast<int64_t>(now.tv_sec) + kSecondsFrom1900To1970) * 1000000 + now.tv_nsec / 1000;
}

int64_t CTimeManager::nowMillis() {
    return nowMicros() / 1000;
}

void CTimeManager::getLocalTime(STimeFields& out) {
    const time_t now = std::time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    out = STimeFields{};
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.dayOfWeek = local.tm_wday;
    const long offset = local.tm_gmtoff;
    out.zoneMinutes = static_cast<int32_t>((offset + (offset >= 0 ? 30 : -30)) / 60);
}

}  // namespace posix

template <>
P<ITimeManager>& createSingleton<ITimeManager>(P<ITimeManager>& out) {
    out = create<posix::CTimeManager>();
    return out;
}

}  // namespace zimra
