// The system clock behind the drive layer's waits, and the switch a test uses to replace it.
#include "scsi/transport/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace scsi {

namespace clock_cpp {
class SystemClock final : public IClock {
public:
    std::int64_t NowMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    std::int64_t CalendarSeconds() override { return static_cast<std::int64_t>(std::time(nullptr)); }
    void SleepMs(std::int64_t milliseconds) override {
        if (milliseconds > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SystemClock g_systemClock;
std::atomic<IClock*> g_clock{&g_systemClock};
}  // namespace clock_cpp

IClock& Clock() { return *clock_cpp::g_clock.load(); }

IClock* SetClock(IClock* clock) {
    return clock_cpp::g_clock.exchange(clock ? clock : &clock_cpp::g_systemClock);
}

}  // namespace scsi
