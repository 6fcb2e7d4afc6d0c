// A system service of this platform: a systemd unit controlled over D-Bus.
#include "zimra/posix/CService.h"

#include <systemd/sd-bus.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "zimra/Create.h"
#include "zimra/MessageText.h"
#include "zimra/posix/Win32Errors.h"

namespace zimra::posix {

namespace service {

constexpr int32_t kStopped = 1;
constexpr int32_t kStartPending = 2;
constexpr int32_t kStopPending = 3;
constexpr int32_t kRunning = 4;
constexpr int32_t kPaused = 7;
constexpr int32_t kWaitLimit = 30000;

bool settled(int32_t state) { return state == kStopped || state == kRunning || state == kPaused; }

// One connection to the system bus for one call; absent without systemd.
class Bus {
public:
    explicit Bus(uint32_t& error) {
        const int result = ::sd_bus_open_system(&bus);
        if (result < 0) {
            bus = nullptr;
            error = win32ErrorOf(-result);
        }
    }
    ~Bus() { ::sd_bus_flush_close_unref(bus); }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    sd_bus* get() const { return bus; }

private:
    sd_bus* bus = nullptr;
};

uint32_t errorOf(const sd_bus_error& error, int result) {
    if (error.name && std::strcmp(error.name, "org.freedesktop.systemd1.NoSuchUnit") == 0)
        return win32error::kServiceDoesNotExist;
    if (error.name && (std::strcmp(error.name, "org.freedesktop.DBus.Error.AccessDenied") == 0 ||
                       std::strcmp(error.name, "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired") == 0))
        return win32error::kAccessDenied;
    return win32ErrorOf(result < 0 ? -result : EIO);
}

// The unit's object path, loading its description when systemd has not yet.
std::string unitPath(sd_bus* bus, const std::string& unit, uint32_t& error) {
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int result = ::sd_bus_call_method(bus, "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                                      "org.freedesktop.systemd1.Manager", "LoadUnit", &failure, &reply, "s",
                                      unit.c_str());
    const char* path = nullptr;
    if (result >= 0)
        result = ::sd_bus_message_read(reply, "o", &path);
    std::string found = result >= 0 && path ? path : "";
    if (result < 0)
        error = errorOf(failure, result);
    ::sd_bus_error_free(&failure);
    ::sd_bus_message_unref(reply);
    return found;
}

std::string unitProperty(sd_bus* bus, const std::string& path, const char* property, uint32_t& error) {
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    char* value = nullptr;
    const int result = ::sd_bus_get_property_string(bus, "org.freedesktop.systemd1", path.c_str(),
                                                    "org.freedesktop.systemd1.Unit", property, &failure, &value);
    std::string text = result >= 0 && value ? value : "";
    if (result < 0)
        error = errorOf(failure, result);
    ::sd_bus_error_free(&failure);
    std::free(value);
    return text;
}

bool managerCall(const char* method, const std::string& unit, uint32_t& error) {
    Bus bus(error);
    if (!bus.get())
        return false;
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    const int result = ::sd_bus_call_method(bus.get(), "org.freedesktop.systemd1", "/org/freedesktop/systemd1",
                                            "org.freedesktop.systemd1.Manager", method, &failure, nullptr, "ss",
                                            unit.c_str(), "replace");
    if (result < 0)
        error = errorOf(failure, result);
    ::sd_bus_error_free(&failure);
    return result >= 0;
}

}  // namespace service

int32_t CSystemdServiceControl::queryState(const std::string& unit, uint32_t& error) {
    service::Bus bus(error);
    if (!bus.get())
        return 0;
    const std::string path = service::unitPath(bus.get(), unit, error);
    if (path.empty())
        return 0;
    const std::string load = service::unitProperty(bus.get(), path, "LoadState", error);
    if (load == "not-found") {
        error = win32error::kServiceDoesNotExist;
        return 0;
    }
    const std::string active = service::unitProperty(bus.get(), path, "ActiveState", error);
    if (active == "active" || active == "reloading")
        return service::kRunning;
    if (active == "inactive" || active == "failed")
        return service::kStopped;
    if (active == "activating")
        return service::kStartPending;
    if (active == "deactivating")
        return service::kStopPending;
    return 0;
}

bool CSystemdServiceControl::requestStart(const std::string& unit, uint32_t& error) {
    return service::managerCall("StartUnit", unit, error);
}

bool CSystemdServiceControl::requestStop(const std::string& unit, uint32_t& error) {
    return service::managerCall("StopUnit", unit, error);
}

std::vector<std::string> CSystemdServiceControl::activeDependants(const std::string& unit, uint32_t& error) {
    std::vector<std::string> dependants;
    service::Bus bus(error);
    if (!bus.get())
        return dependants;
    const std::string path = service::unitPath(bus.get(), unit, error);
    if (path.empty())
        return dependants;
    sd_bus_error failure = SD_BUS_ERROR_NULL;
    char** names = nullptr;
    const int result = ::sd_bus_get_property_strv(bus.get(), "org.freedesktop.systemd1", path.c_str(),
                                                  "org.freedesktop.systemd1.Unit", "RequiredBy", &failure, &names);
    if (result < 0)
        error = service::errorOf(failure, result);
    for (char** name = names; name && *name; ++name) {
        uint32_t ignored = 0;
        if (queryState(*name, ignored) != service::kStopped)
            dependants.push_back(*name);
        std::free(*name);
    }
    std::free(names);
    ::sd_bus_error_free(&failure);
    return dependants;
}

CService::CService(const String& name, const P<IServiceControl>& control, int32_t pollMilliseconds,
                   int32_t waitLimit)
    : name(name),
      unit(unitOf(name)),
      control(control ? control : P<IServiceControl>(create<CSystemdServiceControl>())),
      pollMilliseconds(pollMilliseconds > 0 ? pollMilliseconds : 1000),
      waitLimit(waitLimit > 0 ? waitLimit : 30000) {}

std::string CService::unitOf(const String& name) {
    const std::string text = detail::utf8Of(name);
    return text.find('.') == std::string::npos ? text + ".service" : text;
}

void CService::trace(const std::string& line) const { debugOutput(fromUTF8(line + "\n")); }

int32_t CService::settledState(bool wait, int32_t milliseconds) {
    const auto began = std::chrono::steady_clock::now();
    int32_t state = control->queryState(unit, lastError);
    if (state == 0) {
        trace("CService::GetRealServiceState -> query failed (" + std::to_string(lastError) + ")");
        return 0;
    }
    while (wait && !service::settled(state)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
        const int32_t now = control->queryState(unit, lastError);
        if (now == 0) {
            trace("CService::GetRealServiceState -> query failed (" + std::to_string(lastError) + ")");
            return 0;
        }
        if (std::chrono::steady_clock::now() - began > std::chrono::milliseconds(milliseconds)) {
            lastError = win32error::kServiceRequestTimeout;
            trace("CService::GetRealServiceState -> query timed out (1053)");
            return state;
        }
        state = now;
    }
    return state;
}

int32_t CService::getState(bool wait, int32_t milliseconds) {
    const int32_t state = settledState(wait, milliseconds < 1000 ? 1000 : milliseconds);
    trace("CService::getState (" + unit + ") -> Returned: " + std::to_string(state));
    return state;
}

int32_t CService::isRunning() {
    const int32_t state = getState(false, service::kWaitLimit);
    return state == 0 ? 0 : state == service::kStopped ? 2 : 1;
}

int32_t CService::isStopped() {
    const int32_t state = getState(false, service::kWaitLimit);
    return state == 0 ? 0 : state == service::kStopped ? 1 : 2;
}

bool CService::Start() {
    int32_t state = getState(true, waitLimit);
    if (state == service::kRunning)
        return true;
    if (state == service::kPaused && !Stop())
        return false;
    state = settledState(false, waitLimit);
    if (state == 0)
        return false;
    if (state != service::kStopped) {
        lastError = win32error::kServiceAlreadyRunning;
        trace("CService::Start (" + unit + ") -> service already running");
        return false;
    }
    if (!control->requestStart(unit, lastError)) {
        trace("CService::Start (" + unit + ") -> can not start (" + std::to_string(lastError) + ")");
        return false;
    }
    if (settledState(true, waitLimit) != service::kRunning) {
        lastError = win32error::kServiceRequestTimeout;
        trace("CService::Start (" + unit + ") -> start wait timeout");
        return false;
    }
    trace("CService::Start (" + unit + ") -> success");
    return true;
}

bool CService::stopDependants() {
    // One limit for all of them; each wait sleeps at least the poll interval, never a busy loop.
    const auto began = std::chrono::steady_clock::now();
    uint32_t error = 0;
    bool stopped = true;
    for (const std::string& dependant : control->activeDependants(unit, error)) {
        uint32_t ignored = 0;
        if (!control->requestStop(dependant, ignored)) {
            stopped = false;
            continue;
        }
        while (control->queryState(dependant, ignored) != service::kStopped) {
            if (std::chrono::steady_clock::now() - began > std::chrono::milliseconds(waitLimit))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(pollMilliseconds));
        }
    }
    return stopped;
}

bool CService::Stop() {
    if (getState(true, waitLimit) == service::kStopped)
        return true;
    stopDependants();
    if (!control->requestStop(unit, lastError)) {
        trace("CService::Stop (" + unit + ") -> can not stop (" + std::to_string(lastError) + ")");
        return false;
    }
    if (settledState(true, waitLimit) != service::kStopped) {
        lastError = win32error::kServiceRequestTimeout;
        trace("CService::Stop (" + unit + ") -> stop wait timeout");
        return false;
    }
    trace("CService::Stop (" + unit + ") -> success");
    return true;
}

}  // namespace zimra::posix
