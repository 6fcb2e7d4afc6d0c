// A system service of this platform: a systemd unit controlled over D-Bus, reported absent where no
// systemd answers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "zimra/CObject.h"
#include "zimra/IService.h"
#include "zimra/P.h"
#include "zimra/String.h"

namespace zimra::posix {

// What CService asks of the service manager; every call answers false (or state 0) and sets the error on
// failure.
class IServiceControl : public virtual IBase {
public:
    virtual int32_t queryState(const std::string& unit, uint32_t& error) = 0;
    virtual bool requestStart(const std::string& unit, uint32_t& error) = 0;
    virtual bool requestStop(const std::string& unit, uint32_t& error) = 0;
    // The running services that need this one, to be stopped before it.
    virtual std::vector<std::string> activeDependants(const std::string& unit, uint32_t& error) = 0;
};

// systemd's manager on the system bus.
class CSystemdServiceControl : public CObject, public virtual IServiceControl {
public:
    int32_t queryState(const std::string& unit, uint32_t& error) override;
    bool requestStart(const std::string& unit, uint32_t& error) override;
    bool requestStop(const std::string& unit, uint32_t& error) override;
    std::vector<std::string> activeDependants(const std::string& unit, uint32_t& error) override;
};

class CService : public CObject, public virtual IService {
public:
    // A name without a dot names a ".service" unit. Waits poll every `pollMilliseconds` (systemd tells no
    // wait hint, so the shortest poll of pending states: 1,000 ms) and give up after `waitLimit` ms.
    explicit CService(const String& name, const P<IServiceControl>& control = nullptr,
                      int32_t pollMilliseconds = 1000, int32_t waitLimit = 30000);

    bool Start() override;
    bool Stop() override;
    int32_t getState(bool wait, int32_t milliseconds) override;
    int32_t isRunning() override;
    int32_t isStopped() override;
    uint32_t getLastError() override { return lastError; }

    static std::string unitOf(const String& name);

private:
    // The state, waiting (when asked) for a pending one to settle within the time-out.
    int32_t settledState(bool wait, int32_t milliseconds);
    bool stopDependants();
    void trace(const std::string& line) const;

    const String name;
    const std::string unit;
    const P<IServiceControl> control;
    const int32_t pollMilliseconds;
    const int32_t waitLimit;
    uint32_t lastError = 0;
};

}  // namespace zimra::posix
